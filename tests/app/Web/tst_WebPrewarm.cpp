/*
 * Checks when the prewarm runs, and that it runs no more than once. Each test builds a Rig, moves
 * its manual clock with pass(), and reads runs and ranAt, which the work callback fills in. The
 * start waits for three things: the delay after start, an idle user and memory free of recent
 * pressure.
 */
#include "TestRegistry.h"
#include "app/Web/WebPrewarm.h"
#include "core/Timers/ManualClock.h"
#include "platform/Idle/OwnInputIdleSource.h"
#include "platform/Idle/UserIdle.h"
#include "platform/Memory/ManualMemoryPressure.h"

#include <QTest>

using namespace brindlet;

namespace {

// A prewarm on a manual clock whose user types until told to stop.
struct Rig {
    // The order matters: source and idle take the clock by reference, and prewarm, declared last,
    // goes first while what it uses still stands.
    ManualClock clock{0};
    OwnInputIdleSource source{clock, false};
    UserIdle idle{clock, source};
    ManualMemoryPressure* pressure = nullptr;
    bool wanted = true;
    std::optional<double> ranAt;
    int runs = 0;
    std::unique_ptr<WebPrewarm> prewarm;

    Rig() {
        auto memory = std::make_unique<ManualMemoryPressure>();
        // Kept before the move, as the prewarm is given the memory source from then on; use it
        // only while the prewarm lives.
        pressure = memory.get();
        prewarm = std::make_unique<WebPrewarm>(
            clock, idle, std::move(memory), [this] { return wanted; },
            [this] {
                ++runs;
                ranAt = clock.now();
            });
        prewarm->start();
    }

    // Advances in small steps, with the user at the keys throughout when `typing`.
    void pass(double seconds, bool typing) {
        // A quarter is exact in binary, so the sum meets the given seconds without rounding.
        for (double passed = 0; passed < seconds; passed += 0.25) {
            clock.advance(0.25);
            if (typing)
                source.noteInput();
        }
    }
};

} // namespace

class TestWebPrewarm : public QObject {
    Q_OBJECT

private slots:
    void startsOnlyOnceTheUserIsIdleAfterTheDelay() {
        Rig rig;
        rig.pass(WebPrewarm::delayAfterStart + 20, true);
        QVERIFY(!rig.ranAt);
        const double stopped = rig.clock.now();
        rig.pass(WebPrewarm::idleSeconds + 1.5, false);
        QCOMPARE(rig.runs, 1);
        QVERIFY(*rig.ranAt >= stopped + WebPrewarm::idleSeconds);
        QVERIFY(*rig.ranAt <= stopped + WebPrewarm::idleSeconds + 1.5);
        rig.pass(60, false);
        QCOMPARE(rig.runs, 1);
        QCOMPARE(rig.idle.pendingWaits(), 0);
    }

    void neverStartsBeforeTheDelayEvenWhenIdle() {
        Rig rig;
        // Ends one step short of the delay; the next two steps cross it.
        rig.pass(WebPrewarm::delayAfterStart - 0.25, false);
        QVERIFY(!rig.ranAt);
        rig.pass(0.5, false);
        QCOMPARE(rig.runs, 1);
    }

    void waitsWhileMemoryIsShort() {
        Rig rig;
        rig.pass(WebPrewarm::delayAfterStart - 1, false);
        rig.pressure->report();
        const double reported = rig.clock.now();
        rig.pass(WebPrewarm::calmAfterPressure - 2, false);
        QVERIFY(!rig.ranAt);
        // Another report starts the calm anew.
        rig.pressure->report();
        const double again = rig.clock.now();
        rig.pass(WebPrewarm::calmAfterPressure + 1.5, false);
        QCOMPARE(rig.runs, 1);
        QVERIFY(*rig.ranAt >= again + WebPrewarm::calmAfterPressure);
        QVERIFY(*rig.ranAt > reported + WebPrewarm::calmAfterPressure);
    }

    void endsWithoutWorkWhenNothingIsLeftToWarm() {
        Rig rig;
        rig.wanted = false;
        rig.pass(WebPrewarm::delayAfterStart + WebPrewarm::idleSeconds + 5, false);
        QCOMPARE(rig.runs, 0);
        QCOMPARE(rig.idle.pendingWaits(), 0);
        // Work turning up later does not bring it back: the prewarm has ended for good.
        rig.wanted = true;
        rig.pass(30, false);
        QCOMPARE(rig.runs, 0);
    }
};

BRINDLET_TEST(TestWebPrewarm)
#include "tst_WebPrewarm.moc"
