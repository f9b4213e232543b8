/*
 * Checks timers on a clock moved by hand, then briefly on the real one. ManualClock fires what is
 * due inside advance, so its tests need no waiting and know exact times, while MainClock needs the
 * Qt event loop to run. A timer on the manual clock ends with its TimerHandle, so the tests keep
 * handles in variables they may never read.
 */
#include "TestRegistry.h"
#include "core/Timers/MainClock.h"
#include "core/Timers/ManualClock.h"

#include <QTest>

using namespace brindlet;

class TestTimers : public QObject {
    Q_OBJECT

private slots:
    void manualClockFiresInDueOrder() {
        ManualClock clock(0);
        QStringList fired;
        TimerHandle late =
            clock.schedule(3, false, 0, [&] { fired << QStringLiteral("late@%1").arg(clock.now()); });
        TimerHandle early =
            clock.schedule(1, false, 5, [&] { fired << QStringLiteral("early@%1").arg(clock.now()); });
        TimerHandle tick =
            clock.schedule(1, true, 0, [&] { fired << QStringLiteral("tick@%1").arg(clock.now()); });

        clock.advance(0.5);
        QVERIFY(fired.isEmpty());
        clock.advance(2.5);
        // Inside an action now() is the due time, not the end of the advance. Ties go in order of
        // scheduling: early before tick at 1, late before tick at 3. The 5 given to early does not
        // delay it.
        QCOMPARE(fired, (QStringList{"early@1", "tick@1", "tick@2", "late@3", "tick@3"}));
        QCOMPARE(clock.now(), 3.0);
        QCOMPARE(clock.pendingTimers(), 1); // the repeating one
    }

    void droppedHandleStopsTimer() {
        ManualClock clock;
        int fired = 0;
        {
            TimerHandle handle = clock.schedule(1, true, 0, [&] { ++fired; });
            clock.advance(1);
        }
        clock.advance(10);
        QCOMPARE(fired, 1);
        QCOMPARE(clock.pendingTimers(), 0);

        TimerHandle moved = clock.schedule(1, false, 0, [&] { ++fired; });
        TimerHandle target = std::move(moved);
        moved.stop(); // empty now: no effect on the moved timer
        clock.advance(1);
        QCOMPARE(fired, 2);
    }

    void timerMayStopItselfAndScheduleAnother() {
        ManualClock clock(0);
        TimerHandle handle;
        QList<double> fired;
        // Assigning to handle drops the repeating timer while its own action runs. The new one is
        // due at 1 + 2 = 3, within the same advance.
        handle = clock.schedule(1, true, 0, [&] {
            fired << clock.now();
            handle = clock.schedule(2, false, 0, [&] { fired << clock.now(); });
        });
        clock.advance(10);
        QCOMPARE(fired, (QList<double>{1, 3}));
    }

    void mainClockRunsOnTheEventLoop() {
        int fired = 0;
        TimerHandle once = MainClock::shared().schedule(0, false, 0, [&] { ++fired; });
        // Adds 100 so that a stopped timer firing cannot look like the other one firing twice.
        TimerHandle stopped = MainClock::shared().schedule(0, false, 0, [&] { fired += 100; });
        stopped.stop();
        QTRY_COMPARE(fired, 1);
        QCoreApplication::processEvents();
        QCOMPARE(fired, 1);
        QVERIFY(MainClock::shared().now() > 0);
    }
};

BRINDLET_TEST(TestTimers)
#include "tst_Timers.moc"
