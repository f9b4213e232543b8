/*
 * Feeds scroll events with made-up times to the recogniser for sideways drags, then checks where a
 * released month lands. One recogniser lives through each test, so the order and the times of its
 * events matter: a result depends on the travel gathered so far, on whether the gesture was taken
 * or passed on, and on the time of the last step. The landing rule is separate and keeps no state,
 * so a table of travel, velocity and width covers it.
 */
#include "TestRegistry.h"
#include "core/Calendar/SidewaysDrag.h"

#include <QTest>

using namespace brindlet;

namespace {

using Kind = SidewaysDrag::Result::Kind;
using Phase = SidewaysDrag::Phase;

} // namespace

class TestMonthSlideRules : public QObject {
    Q_OBJECT

private slots:
    // Undecided until 4 points; then the whole horizontal travel is followed, and lifting the
    // fingers lets go with the velocity of the last 0.1 s.
    void aSidewaysGestureFollowsAndLetsGo() {
        SidewaysDrag drag;
        QCOMPARE(drag.handle(-2, 0, Phase::began, false, 0.90).kind, Kind::ignored);
        QCOMPARE(drag.handle(-1, 0, Phase::changed, false, 0.91).kind, Kind::ignored);
        QCOMPARE(drag.handle(-10, 0, Phase::changed, false, 0.92), (SidewaysDrag::Result{Kind::follow, -13}));
        drag.handle(-10, 0, Phase::changed, false, 1.02);
        drag.handle(-10, 0, Phase::changed, false, 1.045);
        // The velocity window reaches back to 0.97, so the sample at 0.92 adds to the travel of 43
        // but not to the speed.
        const auto lifted = drag.handle(-10, 0, Phase::ended, false, 1.07);
        QCOMPARE(lifted.kind, Kind::letGo);
        QCOMPARE(lifted.travel, -43.0);
        // 30 points over the 0.05 s the samples span.
        QCOMPARE(qRound(lifted.velocity), -600);
        // Events that trail a drag after the lift are swallowed; those after a gesture that was
        // passed on are ignored too, as the next test shows.
        QCOMPARE(drag.handle(-5, 0, Phase::none, true, 1.1).kind, Kind::consumed);

        // Fingers resting before they lift: no velocity.
        drag.handle(0, 0, Phase::began, false, 2.0);
        drag.handle(-20, 0, Phase::changed, false, 2.01);
        // The last movement is 0.49 s old and outside the window. An empty window must give 0, not
        // a division by no time.
        QCOMPARE(drag.handle(0, 0, Phase::ended, false, 2.5).velocity, 0.0);
    }

    void otherGesturesPassOn() {
        SidewaysDrag drag;
        drag.handle(0, -2, Phase::began, false, 1.0);
        QCOMPARE(drag.handle(2, -2, Phase::changed, false, 1.01).kind, Kind::ignored); // a tie
        // The gesture was decided by the event before. Its totals would now be 11 across against 4
        // down, yet it is not won back.
        QCOMPARE(drag.handle(9, 0, Phase::changed, false, 1.02).kind, Kind::ignored);
        QCOMPARE(drag.handle(0, 0, Phase::ended, false, 1.03).kind, Kind::ignored);
        QCOMPARE(drag.handle(0, -9, Phase::none, true, 1.04).kind, Kind::ignored);

        // Cancelled while dragging goes back; a new touch during a drag too.
        drag.handle(-9, 0, Phase::began, false, 2.0);
        QCOMPARE(drag.handle(0, 0, Phase::cancelled, false, 2.01).kind, Kind::snapBack);
        // The first cancel ended the drag, so a second one has nothing to send back.
        QCOMPARE(drag.handle(0, 0, Phase::cancelled, false, 2.02).kind, Kind::ignored);
        drag.handle(-9, 0, Phase::began, false, 3.0);
        QCOMPARE(drag.handle(-9, 0, Phase::began, false, 3.01).kind, Kind::snapBack);
    }

    void theWheelStepsAtMostEveryThirdOfASecond() {
        SidewaysDrag drag;
        QCOMPARE(drag.handle(-3, 1, Phase::none, false, 5.0), (SidewaysDrag::Result{Kind::step, 0, 0, 1}));
        QCOMPARE(drag.handle(-3, 1, Phase::none, false, 5.29).kind, Kind::consumed);
        // The wait runs from the step at 5.0, not from the event swallowed at 5.29; otherwise this
        // one, 0.02 s later, would be swallowed too.
        QCOMPARE(drag.handle(3, 1, Phase::none, false, 5.31), (SidewaysDrag::Result{Kind::step, 0, 0, -1}));
        QCOMPARE(drag.handle(3, 3, Phase::none, false, 9.0).kind, Kind::ignored);
    }

    void lettingGo_data() {
        QTest::addColumn<double>("travel");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("way");
        QTest::addColumn<double>("duration");
        // The durations fit the distance left divided by 1200 points a second, or by the release
        // speed if that is greater, held between 0.14 and 0.32 s. Here 300 - 100 leaves 200.
        QTest::newRow("a third, at rest") << -100.0 << 0.0 << 300.0 << 1 << 200.0 / 1200;
        QTest::newRow("a third back") << 100.0 << 0.0 << 300.0 << -1 << 200.0 / 1200;
        // Under 12 points nothing turns the month, however fast the release.
        QTest::newRow("11 at any speed") << -11.0 << -5000.0 << 300.0 << 0 << 0.14;
        QTest::newRow("12 at 250") << 12.0 << 250.0 << 300.0 << -1 << 288.0 / 1200;
        QTest::newRow("turned back") << -60.0 << 400.0 << 300.0 << 0 << 0.14;
        // 270 points at 3000 a second would take 0.09 s, so the lower bound applies.
        QTest::newRow("a flick") << -30.0 << -3000.0 << 300.0 << 1 << 0.14;
        // 400 / 1200 is 0.33 s, just over the upper bound.
        QTest::newRow("wide, at rest") << -200.0 << 0.0 << 600.0 << 1 << 0.32;
    }

    void lettingGo() {
        QFETCH(double, travel);
        QFETCH(double, velocity);
        QFETCH(double, width);
        QFETCH(int, way);
        QFETCH(double, duration);
        const MonthLetGo landing = MonthLetGo::decide(travel, velocity, width, travel);
        QCOMPARE(landing.way, way);
        // A positive way moves the content to the left, hence the minus sign; a way of 0 returns
        // to rest at 0.
        QCOMPARE(landing.target, -width * way);
        QVERIFY2(std::abs(landing.duration - duration) < 1e-9, qPrintable(QString::number(landing.duration)));
    }
};

BRINDLET_TEST(TestMonthSlideRules)
#include "tst_MonthSlideRules.moc"
