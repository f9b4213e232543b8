// Saves a note again and again with a new text each time until it is killed; the reliability test
// kills it at random moments and checks the note it leaves. Prints one line per save.
#include "NoteSaverText.h"
#include "app/Notes/NoteFile.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace brindlet;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 2)
        return 2;
    const QString path = application.arguments().at(1);
    const auto first = NoteFile::read(path);
    if (!first)
        return 1;
    QString base = first->text;
    NoteEncoding encoding = first->encoding;
    LineBreaks breaks = first->lineBreaks;
    QTextStream out(stdout);
    for (int round = 1;; ++round) {
        const QString text = test::saverText(round);
        const auto saved = NoteFile::save(text, path, encoding, breaks, base);
        if (!saved)
            return 1;
        base = text;
        encoding = saved->encoding;
        breaks = saved->lineBreaks;
        out << round << Qt::endl;
    }
}
