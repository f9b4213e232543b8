/*
 * Replays timed scroll samples through a ScrollIntentTracker and compares the intent answered for
 * each sample with an expected list. Two small builders make trackpad and wheel samples, and
 * name() turns the answers into short strings for the table. A separate slot checks how a sample's
 * direction is reversed.
 */
#include "TestRegistry.h"
#include "core/Panel/ScrollIntentTracker.h"

#include <QTest>

using namespace brindlet;
using Phase = ScrollSample::Phase;

Q_DECLARE_METATYPE(brindlet::ScrollSample)

namespace {
// Both flags are true here and false in wheel(), so a positive delta pulls down on the trackpad
// while a negative one does so on the wheel.
ScrollSample trackpad(double delta, Phase phase, double time, Phase momentum = Phase::none) {
    return ScrollSample{delta, true, true, phase, momentum, time};
}
ScrollSample wheel(double delta, double time) {
    return ScrollSample{delta, false, false, Phase::none, Phase::none, time};
}
QString name(const std::optional<ScrollIntent>& intent) {
    if (!intent)
        return QStringLiteral("-");
    return *intent == ScrollIntent::pullDown ? QStringLiteral("down") : QStringLiteral("up");
}
} // namespace

class TestScrollIntent : public QObject {
    Q_OBJECT

private slots:
    // Each row: samples in order and the intent each one answers ("-" for none).
    void sequences_data() {
        QTest::addColumn<QList<ScrollSample>>("samples");
        QTest::addColumn<QStringList>("intents");

        // The sum must reach 10: 4, 8, then 12 answers down, and further movement the same way
        // stays silent. Turning round starts a new sum, so -4, -8, -12 answers up on the third
        // step.
        QTest::newRow("trackpad swipe down then up")
            << QList<ScrollSample>{trackpad(0, Phase::began, 0.00),    trackpad(4, Phase::changed, 0.01),
                                   trackpad(4, Phase::changed, 0.02),  trackpad(4, Phase::changed, 0.03),
                                   trackpad(4, Phase::changed, 0.04),  trackpad(4, Phase::changed, 0.05),
                                   trackpad(-4, Phase::changed, 0.06), trackpad(-4, Phase::changed, 0.07),
                                   trackpad(-4, Phase::changed, 0.08)}
            << QStringList{"-", "-", "-", "down", "-", "-", "-", "-", "up"};
        // One wheel step is enough, but 0.2 later still belongs to the same gesture. The third
        // step comes 0.31 after the second and counts as a new one.
        QTest::newRow("wheel steps and the gesture gap")
            << QList<ScrollSample>{wheel(-1, 0.0), wheel(-1, 0.2), wheel(-1, 0.51)}
            << QStringList{"down", "-", "down"};
        // The last wheel step is 0.31 after the first, so it answers. If momentum had moved the
        // stored time to 0.5, that gap would be lost.
        QTest::newRow("momentum never counts nor moves the time")
            << QList<ScrollSample>{wheel(-1, 0.0), trackpad(500, Phase::none, 0.1, Phase::changed),
                                   trackpad(500, Phase::none, 0.5, Phase::changed), wheel(-1, 0.31)}
            << QStringList{"down", "-", "-", "down"};
        // The ended sample drops the earlier 8. The sum restarts at 8 and reaches 10 with the last
        // 2; without the reset the third sample would already answer.
        QTest::newRow("ended resets and is not counted")
            << QList<ScrollSample>{trackpad(8, Phase::changed, 0.0), trackpad(50, Phase::ended, 0.01),
                                   trackpad(8, Phase::changed, 0.02), trackpad(2, Phase::changed, 0.03)}
            << QStringList{"-", "-", "-", "down"};
        QTest::newRow("precise threshold is inclusive")
            << QList<ScrollSample>{trackpad(9.9, Phase::began, 0.0), trackpad(0.1, Phase::changed, 0.01)}
            << QStringList{"-", "down"};
        QTest::newRow("precise 9.9 is not enough")
            << QList<ScrollSample>{trackpad(9.9, Phase::began, 0.0)} << QStringList{"-"};
    }
    void sequences() {
        QFETCH(QList<ScrollSample>, samples);
        QFETCH(QStringList, intents);
        // A fresh tracker per row keeps state from leaking between rows, while the samples of one
        // row share it.
        ScrollIntentTracker tracker;
        QStringList answered;
        for (const ScrollSample& sample : samples)
            answered << name(tracker.consume(sample));
        QCOMPARE(answered, intents);
    }

    void reversed() {
        const ScrollSample steps = wheel(-1, 0);
        const ScrollSample precise = trackpad(4, Phase::changed, 0);
        // The first argument affects stepped samples and the second precise ones. A sample ignores
        // the flag meant for the other kind, so precise comes back equal from reversed(true,
        // false).
        QCOMPARE(steps.reversed(true, false).isInverted, true);
        QCOMPARE(steps.reversed(true, false).physicalDown(), -1.0);
        QCOMPARE(precise.reversed(true, false), precise);
        QCOMPARE(precise.reversed(false, true).isInverted, false);
        QCOMPARE(steps.reversed(false, false), steps);
    }
};

BRINDLET_TEST(TestScrollIntent)
#include "tst_ScrollIntent.moc"
