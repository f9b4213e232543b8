/*
 * Runs the single-instance lock against real files in temporary folders and compares what
 * acquire() answers with what is then on disk. A lock of another copy is imitated by a file
 * written by hand that carries the process id of a real child process, so the same kind of file
 * can be tried while that process lives and after it has ended. The choice of the lock's folder is
 * checked on its own, as a table of two input paths and one expected folder.
 */
#include "TestRegistry.h"

#include "app/System/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// A lock file as another copy would leave it: its process id, the program's name and the host.
void writeLock(const QString& path, qint64 pid, const QByteArray& program) {
    // For id 4321 and "sleep" the file reads "4321", "sleep" and the host name, one to a line. It
    // is closed when the helper returns, so the text is on disk before acquire() looks. A failed
    // QVERIFY leaves only this helper, not the test that called it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(pid) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void theFirstCopyHoldsTheLock() {
        QTemporaryDir runtime;
        SingleInstance instance(runtime.path(), QStringLiteral("app.brindlet.Brindlet.test"));
        QCOMPARE(instance.acquire(), SingleInstance::Outcome::first);
        QVERIFY(instance.holdsLock());
        QVERIFY(QFile::exists(runtime.filePath(QStringLiteral("app.brindlet.Brindlet.test.lock"))));
    }

    void aRunningCopyKeepsItAndAnEndedOneGivesItUp() {
        QTemporaryDir runtime;
        QProcess other;
        // Sixty seconds outlast the test, so the process ends only when it is killed below. Until
        // it has started, its process id would be 0.
        other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(other.waitForStarted());
        SingleInstance instance(runtime.path(), QStringLiteral("app.brindlet.Brindlet"));
        writeLock(instance.path(), other.processId(), "sleep");

        QCOMPARE(instance.acquire(), SingleInstance::Outcome::anotherRuns);
        // The copy a restart waited for never counts.
        QCOMPARE(instance.acquire(other.processId()), SingleInstance::Outcome::first);

        // A second name gives a second lock file, so the lock just acquired above plays no part in
        // this outcome.
        SingleInstance later(runtime.path(), QStringLiteral("app.brindlet.Brindlet.dev"));
        writeLock(later.path(), other.processId(), "sleep");
        other.kill();
        // Waiting also reaps the child; until then a killed process keeps its id on Unix and could
        // still look alive.
        QVERIFY(other.waitForFinished());
        QCOMPARE(later.acquire(), SingleInstance::Outcome::first);
    }

    void flavoursHaveLocksOfTheirOwn() {
        QTemporaryDir runtime;
        SingleInstance release(runtime.path(), QStringLiteral("app.brindlet.Brindlet"));
        SingleInstance test(runtime.path(), QStringLiteral("app.brindlet.Brindlet.test"));
        QCOMPARE(release.acquire(), SingleInstance::Outcome::first);
        QCOMPARE(test.acquire(), SingleInstance::Outcome::first);
        QVERIFY(release.holdsLock() && test.holdsLock());
    }

    // Without a usable runtime folder (XDG_RUNTIME_DIR unset and Qt's fallback another user's),
    // the lock goes to a private folder in the user's cache, never next to the working folder.
    void whereTheLockGoes_data() {
        QTest::addColumn<QString>("runtimeLocation");
        QTest::addColumn<QString>("cacheBase");
        QTest::addColumn<QString>("folder");
        QTest::newRow("runtime folder") << "/run/user/1000"
                                        << "/home/u/.cache"
                                        << "/run/user/1000";
        QTest::newRow("none") << QString() << "/home/u/.cache"
                              << "/home/u/.cache/Brindlet/runtime";
        // A relative runtime folder counts as none, since it would depend on the working folder.
        // The last row shows the same for the cache: with both unusable the answer is empty.
        QTest::newRow("relative") << "runtime"
                                  << "/home/u/.cache"
                                  << "/home/u/.cache/Brindlet/runtime";
        QTest::newRow("nowhere") << QString() << "cache" << QString();
    }

    void whereTheLockGoes() {
        QFETCH(QString, runtimeLocation);
        QFETCH(QString, cacheBase);
        QFETCH(QString, folder);
        QCOMPARE(SingleInstance::runtimeFolder(runtimeLocation, cacheBase), folder);
    }

    void theFallbackFolderIsPrivateAndNoFolderMeansNoLock() {
        QTemporaryDir cache;
        const QString folder = SingleInstance::runtimeFolder(QString(), cache.path());
        SingleInstance instance(folder, QStringLiteral("app.brindlet.Brindlet"));
        QCOMPARE(instance.acquire(), SingleInstance::Outcome::first);
        QVERIFY(QFileInfo(folder).isDir());
        // Qt gives each class of user one hex digit: a folder open to its owner alone has bits
        // within 0x7700, which the mask turns into 0, while group read (0x0040) would remain.
        QCOMPARE(int(QFileInfo(folder).permissions() & 0x0077), 0); // nothing for group or others

        QTemporaryDir working;
        const QString before = QDir::currentPath();
        // An empty folder name could resolve to the working folder, so an empty one is made
        // current to show any stray file.
        QDir::setCurrent(working.path());
        SingleInstance nowhere(QString(), QStringLiteral("app.brindlet.Brindlet"));
        const SingleInstance::Outcome outcome = nowhere.acquire();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests in a deleted folder.
        QDir::setCurrent(before);
        QCOMPARE(outcome, SingleInstance::Outcome::noFolder);
        QVERIFY(QDir(working.path()).isEmpty());
    }
};

BRINDLET_TEST(TestSingleInstance)
#include "tst_SingleInstance.moc"
