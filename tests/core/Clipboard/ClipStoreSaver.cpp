// Saves a growing clipboard history in a loop until it is killed; the store test kills it
// mid-save and checks the document it leaves.
#include "core/Clipboard/ClipStore.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimeZone>

using namespace brindlet;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 2)
        return 2;
    ClipStore store(application.arguments().at(1));
    ClipHistory history = store.load(100, false).result();
    QTextStream out(stdout);
    for (qint64 round = 0;; ++round) {
        Clip clip;
        clip.id = QStringLiteral("c-%1").arg(round);
        clip.created = clip.used = QDateTime::fromSecsSinceEpoch(round, QTimeZone::utc());
        clip.text = QString(4096 + int(round % 97), QChar(u'a' + int(round % 26)));
        clip.contentHash = clip.id;
        history.add(clip);
        if (!store.save(history.json(), {}, {}).result())
            return 1;
        if (round == 0) {
            out << "saving" << Qt::endl; // the test kills only once a document exists
        }
    }
}
