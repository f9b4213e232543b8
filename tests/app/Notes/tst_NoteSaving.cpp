#include "NoteSaverText.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "app/Notes/NoteFile.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace brindlet;

class TestNoteSaving : public QObject {
    Q_OBJECT

private slots:
    // Saves replace the note in one step: a saver killed at any moment leaves a whole text.
    void killedSaverLeavesAWholeNote() {
        QTemporaryDir folder;
        const QString note = folder.filePath("note.md");
        QVERIFY(test::writeFile(note, test::saverText(0).toUtf8()));
        QRandomGenerator random(QRandomGenerator::global()->generate());
        for (int run = 0; run < 5; ++run) {
            QProcess saver;
            saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            saver.start(QStringLiteral(BRINDLET_NOTE_SAVER), {note});
            QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
            const int rounds = int(random.bounded(1, 40));
            int seen = 0;
            while (seen < rounds && saver.waitForReadyRead(30000))
                seen += int(saver.readAll().count('\n'));
            ::kill(pid_t(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished(30000));
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

            const auto contents = NoteFile::read(note);
            QVERIFY(contents);
            const int round = test::saverRound(contents->text);
            QVERIFY2(round >= 0, "the note is not a whole text");
            QCOMPARE(contents->text, test::saverText(round));
        }
        // No conflict copies: every save knew what it had written before.
        QCOMPARE(QDir(folder.path()).entryList({"*.md"}, QDir::Files), QStringList({"note.md"}));
    }
};

BRINDLET_TEST(TestNoteSaving)
#include "tst_NoteSaving.moc"
