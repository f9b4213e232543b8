#include "TestRegistry.h"
#include "platform/Files/LocalVolumeFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace brindlet;

class TestLocalVolumeFacts : public QObject {
    Q_OBJECT

private slots:
    // Read in one pass, the entries answer as one by one: links are links, their volume is that
    // of what they name, and an unreadable path has none.
    void entriesMatchTheOneByOneAnswers() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString file = root.filePath(QStringLiteral("a.txt"));
        QFile(file).open(QIODevice::WriteOnly);
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("folder"))));
        QVERIFY(QFile::link(QStringLiteral("/proc/self"), root.filePath(QStringLiteral("link"))));
        const QStringList paths{file,
                                root.filePath(QStringLiteral("folder")),
                                root.filePath(QStringLiteral("link")),
                                root.filePath(QStringLiteral("gone")),
                                QStringLiteral("/"),
                                root.filePath(QStringLiteral("folder/../a.txt"))};
        LocalVolumeFacts facts;
        const QList<VolumeFacts::Entry> entries = facts.entries(paths);
        QCOMPARE(entries.size(), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            QCOMPARE(entries[i].device, facts.device(paths[i]));
            QCOMPARE(entries[i].isLink, i == 2);
        }
        QVERIFY(entries[0].device);
        QVERIFY(!entries[3].device);
        // /proc is a volume of its own: the link answers for what it names.
        QVERIFY(entries[2].device != entries[0].device);
    }
};

BRINDLET_TEST(TestLocalVolumeFacts)
#include "tst_LocalVolumeFacts.moc"
