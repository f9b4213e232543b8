/*
 * Checks UserIdle::after(), which runs an action once the user has been idle for a given number of
 * seconds and a condition holds. One ManualClock drives both the idle source and the waiting, so
 * checks happen only inside after() or advance(). Idle time counts from the creation of the source
 * until input is noted.
 */
#include "TestRegistry.h"
#include "core/Timers/ManualClock.h"
#include "platform/Idle/OwnInputIdleSource.h"
#include "platform/Idle/UserIdle.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

using namespace brindlet;

class TestUserIdle : public QObject {
    Q_OBJECT

private slots:
    void runsAtOnceWhenAlreadyIdle() {
        ManualClock clock;
        OwnInputIdleSource source(clock, false);
        clock.advance(5);
        UserIdle idle(clock, source);
        bool ran = false;
        idle.after(
            3, [] { return true; }, [&] { ran = true; });
        QVERIFY(ran); // before the call returned
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void waitsWhileTheUserTypes() {
        ManualClock clock(0);
        OwnInputIdleSource source(clock, false);
        UserIdle idle(clock, source);
        int asked = 0;
        std::optional<double> ranAt;
        idle.after(
            3, [&] { return ++asked, true; }, [&] { ranAt = clock.now(); });
        // Each key resets the idle time, which therefore never gets beyond 0.2 s, far short of the
        // 3 s asked for.
        for (int i = 0; i < 50; ++i) { // 10 s of typing, a key every 0.2 s
            clock.advance(0.2);
            source.noteInput();
        }
        QVERIFY(!ranAt);
        QCOMPARE(asked, 0); // the condition waits until the user is idle
        const double lastInput = clock.now();
        clock.advance(10);
        QVERIFY(ranAt);
        // A check need not fall on the very moment the third second ends, so the test accepts a
        // range.
        QVERIFY(*ranAt - lastInput >= 3);
        QVERIFY(*ranAt - lastInput <= 4); // within about a second
        QCOMPARE(idle.pendingWaits(), 0);
    }

    void falseConditionKeepsCheckingEverySecond() {
        ManualClock clock;
        OwnInputIdleSource source(clock, false);
        clock.advance(60);
        UserIdle idle(clock, source);
        bool allowed = false;
        int asked = 0;
        bool ran = false;
        idle.after(
            2, [&] { return ++asked, allowed; }, [&] { ran = true; });
        clock.advance(5);
        // The user has been idle for 60 s, so only the condition holds the action back: one check
        // inside after() and five in the next five seconds make 6.
        QCOMPARE(asked, 6); // at once and once a second
        QVERIFY(!ran);
        allowed = true;
        clock.advance(1);
        QVERIFY(ran);
        clock.advance(10);
        // The seventh check ran the action and ended the wait, so ten more seconds add none.
        QCOMPARE(asked, 7);
    }

    void waitsEndWithTheirOwner() {
        ManualClock clock;
        OwnInputIdleSource source(clock, false);
        bool ran = false;
        {
            // The inner scope destroys the UserIdle while its wait is pending, and before the
            // clock and source it was given. Its timer must not fire afterwards.
            UserIdle idle(clock, source);
            idle.after(
                3, [] { return true; }, [&] { ran = true; });
            QCOMPARE(clock.pendingTimers(), 1);
        }
        clock.advance(10);
        QVERIFY(!ran);
    }

    void ownInputCountsApplicationEvents() {
        ManualClock clock;
        OwnInputIdleSource source(clock);
        clock.advance(7);
        QCOMPARE(source.secondsSinceLastInput(), 7.0);
        QWidget widget;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // sendEvent() delivers before it returns, so the idle time is 0 straight away. The source
        // was never told about this widget; it sees the event through the application.
        QCoreApplication::sendEvent(&widget, &press);
        QCOMPARE(source.secondsSinceLastInput(), 0.0);
        clock.advance(1.5);
        QCOMPARE(source.secondsSinceLastInput(), 1.5);
    }
};

BRINDLET_TEST(TestUserIdle)
#include "tst_UserIdle.moc"
