#include "NoteSaverText.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "app/Notes/NoteFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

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

    // Another program replaces the note by rename, as editors and sync clients do, while saves run
    // one after another: every version it writes ends in the note or in a conflict copy.
    void outsideVersionsDuringSavesAreKept() {
        QTemporaryDir folder;
        const QString note = folder.filePath("note.md");
        QVERIFY(test::writeFile(note, test::saverText(0).toUtf8()));
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(QStringLiteral(BRINDLET_NOTE_SAVER), {note});
        QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
        const auto saves = [&saver](int count) {
            int seen = 0;
            while (seen < count && saver.waitForReadyRead(30000))
                seen += int(saver.readAll().count('\n'));
            return seen >= count;
        };
        // The saver has read the note it starts from.
        QVERIFY(saves(1));
        QStringList lost;
        for (int version = 0; version < 100; ++version) {
            saver.readAll();
            const QByteArray text = "outside " + QByteArray::number(version) + "\n";
            const QString staged = folder.filePath(".outside");
            QVERIFY(test::writeFile(staged, text));
            QVERIFY(::rename(QFile::encodeName(staged).constData(), QFile::encodeName(note).constData()) ==
                    0);
            // Once a save begun after the write has ended (the first line may still be an older
            // save's), the version is in a file of the folder.
            QVERIFY(saves(3));
            bool kept = false;
            for (const QString& name : QDir(folder.path()).entryList({"*.md"}, QDir::Files)) {
                if (test::readFile(folder.filePath(name)) != text)
                    continue;
                kept = true;
                if (name != QLatin1String("note.md"))
                    QFile::remove(folder.filePath(name));
            }
            if (!kept)
                lost.append(QString::number(version));
        }
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(30000));
        QCOMPARE(lost, QStringList());
    }
};

BRINDLET_TEST(TestNoteSaving)
#include "tst_NoteSaving.moc"
