/*
 * Checks how NoteRecoveryStore keeps the text of unsaved notes as checkpoint files and brings them
 * into its folder of rescued notes. A QUuid ties the calls for one note together: checkpoint
 * writes its file, remove and invalidate take it away, and rescue puts its text among the rescued
 * notes. Each test has a root folder of its own and awaits each call before it looks at the disk.
 */
#include "NotesFixture.h"
#include "TestRegistry.h"

#include "app/Notes/NoteRecoveryStore.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

class TestNoteRecoveryStore : public QObject {
    Q_OBJECT

    QString checkpoints(const QTemporaryDir& root) const {
        return NoteRecoveryStore::checkpointFolder(root.path());
    }

private slots:
    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("empty") << ""
                               << "Download.md";
        QTest::newRow("extension kept") << "Idea.txt"
                                        << "Idea.txt";
        QTest::newRow("no extension") << "Idea"
                                      << "Idea.md";
        // The stem is cut from 300 to 249 characters, so the name has 252 with its extension,
        // which stays whole.
        QTest::newRow("long") << QString(300, 'n') + ".md" << QString(249, 'n') + ".md";
    }
    void fileNames() {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QCOMPARE(NoteRecoveryStore::fileName(name), fileName);
    }

    void checkpointsAndRemoval() {
        QTemporaryDir root;
        NoteRecoveryStore store(root.path());
        const QUuid id = QUuid::createUuid();
        // The result has two layers: the outer one tells whether the call failed, the inner one
        // whether there is a checkpoint and where. The same text again gives the same path and
        // leaves the file's time alone, so it is not rewritten.
        const auto first = await(store.checkpoint(id, "Idea.md", "one"));
        QVERIFY(first && *first);
        QCOMPARE(readFile(**first), QByteArray("one"));
        const QDateTime written = QFileInfo(**first).lastModified();
        QCOMPARE(*await(store.checkpoint(id, "Idea.md", "one")), *first);
        QCOMPARE(QFileInfo(**first).lastModified(), written);

        QCOMPARE(**await(store.checkpoint(id, "Idea.md", "two")), **first);
        QCOMPARE(readFile(**first), QByteArray("two"));

        // Saving older text keeps the checkpoint of newer text.
        QVERIFY(!await(store.remove(id, "one")));
        QVERIFY(QFile::exists(**first));
        // Both remove calls give the same false result, so only the disk tells whether the
        // checkpoint went: it goes when the text given is the text it holds.
        QVERIFY(!await(store.remove(id, "two")));
        QVERIFY(!QFile::exists(**first));

        // A checkpoint whose file went away makes a new one.
        const auto again = await(store.checkpoint(id, "Idea.md", "three"));
        QVERIFY(QFile::remove(**again));
        QVERIFY(await(store.checkpoint(id, "Idea.md", "four"))->has_value());
    }

    void invalidatedKeysAreRefused() {
        QTemporaryDir root;
        NoteRecoveryStore store(root.path());
        const QUuid id = QUuid::createUuid();
        const auto written = await(store.checkpoint(id, "a.md", "text"));
        QVERIFY(await(store.invalidate(id)));
        QVERIFY(!QFile::exists(**written));
        // Once a key is invalidated, a checkpoint for it is no error but has no path, and nothing
        // is written. A checkpoint that comes late therefore cannot bring the file back.
        const auto refused = await(store.checkpoint(id, "a.md", "text"));
        QVERIFY(refused && !*refused);
        QVERIFY(QDir(checkpoints(root)).isEmpty());
    }

    void rescue() {
        QTemporaryDir root;
        NoteRecoveryStore store(root.path());
        const QUuid id = QUuid::createUuid();
        // Rescuing a key without a checkpoint gives an empty path and does not even create the
        // folder.
        QVERIFY(!*await(store.rescue(id)));
        QVERIFY(!QFileInfo::exists(NoteRecoveryStore::folder(root.path())));
        QVERIFY(await(store.checkpoint(id, "a.md", "text")));
        const auto rescued = await(store.rescue(id));
        QCOMPARE(**rescued, NoteRecoveryStore::folder(root.path()) + "/a.md");
        QCOMPARE(readFile(**rescued), QByteArray("text"));
    }

    void leftoversOfEarlierRuns() {
        QTemporaryDir root;
        NoteRecoveryStore empty(root.path());
        QCOMPARE(await(empty.rescueLeftovers()), QStringList());
        QVERIFY(!QFileInfo::exists(NoteRecoveryStore::folder(root.path())));

        QVERIFY(QDir().mkpath(checkpoints(root)));
        QVERIFY(writeFile(checkpoints(root) + "/old.md", "old"));
        const QDateTime before = QDateTime::currentDateTimeUtc().addDays(-2);
        QFile old(checkpoints(root) + "/old.md");
        QVERIFY(old.open(QIODevice::ReadWrite) && old.setFileTime(before, QFileDevice::FileModificationTime));
        old.close();
        // The second argument separates earlier runs from this one. The old file is two days old
        // and the limit one day, so it is moved; "new.md" is written now and stays a checkpoint.
        NoteRecoveryStore store(root.path(), QDateTime::currentDateTimeUtc().addDays(-1));
        const QUuid id = QUuid::createUuid();
        QVERIFY(await(store.checkpoint(id, "new.md", "new")));
        QCOMPARE(await(store.rescueLeftovers()), QStringList({"old.md"}));
        const QString moved = NoteRecoveryStore::folder(root.path()) + "/old.md";
        QCOMPARE(readFile(moved), QByteArray("old"));
        // The moved file gets a newer time than the two-day-old one it had.
        QVERIFY(QFileInfo(moved).lastModified() > before.addDays(1));
        QCOMPARE(QDir(checkpoints(root)).entryList(QDir::Files), QStringList({"new.md"}));
    }
};

BRINDLET_TEST(TestNoteRecoveryStore)
#include "tst_NoteRecoveryStore.moc"
