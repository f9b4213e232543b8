/*
 * Checks that a relaunch starts a second copy with adjusted arguments and quits this one a moment
 * later, and that the new copy can be cancelled. Most tests use an in-memory launcher and a
 * hand-moved clock, so no process starts and time passes only through advance. The last test
 * starts real processes through the system launcher.
 */
#include "TestRegistry.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Language/AppRelauncher.h"
#include "platform/Language/InMemoryProcessLauncher.h"
#include "platform/Language/SystemProcessLauncher.h"

#include <QTest>

using namespace brindlet;

class TestAppRelauncher : public QObject {
    Q_OBJECT

    struct Fixture {
        ManualClock clock{0};
        InMemoryProcessLauncher launcher;
        int quits = 0;
        // Declared last because it is built from the launcher and clock above, and members are
        // initialized in order of declaration. The callback captures this, so a fixture must stay
        // where it was built.
        AppRelauncher relauncher{
            launcher, clock, [this] { ++quits; },
            AppRelauncher::Process{QStringLiteral("/opt/brindlet/brindlet"),
                                   {"/opt/brindlet/brindlet", "--new-user", "--reset-data", "--screen", "2",
                                    "--wait-for-pid", "123"},
                                   4000}};
    };

private slots:
    void relaunchStartsTheNewCopyThenQuits() {
        Fixture f;
        f.relauncher.relaunch(false);
        QCOMPARE(f.launcher.starts.size(), 1);
        QCOMPARE(f.launcher.starts[0].program, QStringLiteral("/opt/brindlet/brindlet"));
        // The program path and the two one-time flags are gone, --screen 2 is kept, and the old
        // wait for 123 gives way to one for this process, 4000.
        QCOMPARE(f.launcher.starts[0].arguments, (QStringList{"--screen", "2", "--wait-for-pid", "4000"}));
        QCOMPARE(f.relauncher.replacement(), std::optional(f.launcher.starts[0].pid));
        QCOMPARE(f.quits, 0);
        // The quit is delayed: not yet due at 0.04, it has happened by 0.05.
        f.clock.advance(0.04);
        QCOMPARE(f.quits, 0);
        f.clock.advance(0.01);
        QCOMPARE(f.quits, 1);
    }

    void cancelTakesTheNewCopyDown() {
        Fixture f;
        f.relauncher.cancelReplacement(); // nothing started yet
        QVERIFY(f.launcher.terminated.isEmpty());

        f.relauncher.relaunch(true);
        const qint64 pid = f.launcher.starts[0].pid;
        f.relauncher.cancelReplacement();
        QCOMPARE(f.launcher.terminated, QList<qint64>{pid});
        QCOMPARE(f.relauncher.replacement(), std::nullopt);
        // The first cancel forgot the replacement, so a second one terminates nothing.
        f.relauncher.cancelReplacement();
        QCOMPARE(f.launcher.terminated.size(), 1);

        // A copy that already quit is left alone.
        f.relauncher.relaunch(true);
        // Makes the launcher report the copy as no longer running while the relauncher still
        // remembers it.
        f.launcher.running.clear();
        f.relauncher.cancelReplacement();
        QCOMPARE(f.launcher.terminated.size(), 1);
    }

    void failureIsShownAndThisCopyStays() {
        Dialogs::install(std::make_unique<ScriptedDialogs>());
        Fixture f;
        f.launcher.failure = ProcessLauncher::Failure{"QProcess::FailedToStart", "No such file"};
        f.relauncher.relaunch(false);
        // Far beyond the 0.05 a quit needs, so one scheduled in spite of the failure would show.
        f.clock.advance(1);
        QCOMPARE(f.quits, 0);
        QCOMPARE(f.relauncher.replacement(), std::nullopt);
        QCOMPARE(Dialogs::current().recorded(), QStringList{"alert: Brindlet could not restart"});
        // The dialogs are shared by the whole process, so the scripted ones are removed before
        // other tests run.
        Dialogs::install(nullptr);
    }

    void systemLauncher() {
        SystemProcessLauncher launcher;
        const auto missing = launcher.start(QStringLiteral("/nonexistent/brindlet"), {});
        QVERIFY(!missing);
        QVERIFY(!missing.error().description.isEmpty());

        // Arguments reach the program as they are, with no shell between.
        const auto pid = launcher.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(pid);
        QVERIFY(launcher.isRunning(*pid));
        launcher.terminate(*pid);
        // Termination takes effect a little later, so the check is repeated until the process is
        // gone.
        QTRY_VERIFY(!launcher.isRunning(*pid));
        // Process 1 exists on a Linux system, but this launcher did not start it and does not
        // report it as running.
        QVERIFY(!launcher.isRunning(1));
    }
};

BRINDLET_TEST(TestAppRelauncher)
#include "tst_AppRelauncher.moc"
