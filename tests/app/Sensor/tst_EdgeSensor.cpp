/*
 * Drives an EdgeSensor with made-up pointer positions, scrolls and drags, and checks what it asks
 * for. The sensor stands between an in-memory input and a virtual display; its scroll key callback
 * and its three signals write plain words into one list, so a test compares both what happened and
 * in which order. Each test starts from the fresh objects that init() builds, places the pointer,
 * then feeds samples through the input. The later tests read the other direction: which wheel
 * steps and strips the sensor hands back to the input, and which drop windows it holds during a
 * drag.
 */
#include "TestRegistry.h"

#include "app/Sensor/DropSensorWindow.h"
#include "app/Sensor/EdgeSensor.h"
#include "core/Profiles/Profile.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Displays/VirtualDisplays.h"
#include "platform/EdgeInput/InMemoryDropBand.h"
#include "platform/EdgeInput/InMemoryEdgeInput.h"

#include <QTest>

using namespace brindlet;

// A test data column can only carry a type that QVariant knows. The macro has to stand at global
// scope, so the type is written with its namespace in spite of the using line above.
Q_DECLARE_METATYPE(brindlet::WheelSteps)
using Phase = ScrollSample::Phase;

namespace {

// One step of a plain mouse wheel: no phase is set, so the sensor has only the sign and the time
// to go by. With default settings a negative deltaY is a scroll down, which opens, and a positive
// one is a scroll up, which closes.
ScrollSample wheel(double deltaY, double time) {
    ScrollSample sample;
    sample.deltaY = deltaY;
    sample.time = time;
    return sample;
}

// A touchpad sample. It is marked as inverted, so its sign reads the other way round than in
// wheel(): here a positive deltaY is the direction that opens. A caller tests the glide after the
// fingers lift by passing Phase::none with a momentum phase.
ScrollSample swipe(double deltaY, Phase phase, double time, Phase momentum = Phase::none) {
    ScrollSample sample;
    sample.deltaY = deltaY;
    sample.isPrecise = true;
    sample.isInverted = true;
    sample.phase = phase;
    sample.momentumPhase = momentum;
    sample.time = time;
    return sample;
}

} // namespace

// Qt Test uses one object for all test functions and data rows, so whatever a test changes here
// has to be put back by init(), which runs before each of them.
class TestEdgeSensor : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsStore> settings;
    // Declared before the sensor, like the settings, because the sensor is built on references to
    // both and members are destroyed in reverse order.
    std::unique_ptr<VirtualDisplays> displays;
    std::unique_ptr<EdgeSensor> sensor;
    // Borrowed: the sensor owns the input, so this pointer is good only as long as the sensor that
    // init() made last.
    InMemoryEdgeInput* input = nullptr;
    // What the sensor asked for, in order, as words. Comparing the whole list also catches a
    // request too many.
    QList<QString> actions;
    std::optional<EdgeModifier> profileKey; // the scroll key some profile has

    // The pointer `below` points under the top bar of the virtual display.
    void pointAt(double below) {
        // Display frames count upwards, so frame.bottom(), the larger y, is the upper edge of the
        // screen. Subtracting the bar height gives the lower edge of the bar, and below moves down
        // from there: 6 lies just under the bar and -10 lies on it. toQt() then turns the point
        // into Qt's downward coordinates, which the input uses.
        const DisplayInfo& display = displays->display();
        const QPointF point(display.frame.center().x(),
                            display.frame.bottom() - display.menuBarHeight - below);
        input->position = displays->coordinates().toQt(point);
    }

private slots:
    void init() {
        settings = std::make_unique<SettingsStore>(SettingsDocument(), nullptr);
        displays = std::make_unique<VirtualDisplays>(DisplayInfo::makeVirtual(QSizeF(1512, 982), false));
        auto fake = std::make_unique<InMemoryEdgeInput>();
        // The raw pointer has to be taken before the move below, which leaves fake empty.
        input = fake.get();
        actions.clear();
        profileKey.reset();
        EdgeSensor::Actions wiring;
        wiring.openByScrollKey = [this](EdgeModifier key, std::optional<DisplayInfo>) {
            // An empty profileKey differs from every key, so without a profile the answer is
            // always false. False tells the sensor that no profile took the key, and it goes on to
            // the plain scroll rule.
            if (key != profileKey)
                return false;
            actions.append(QStringLiteral("profile"));
            return true;
        };
        sensor = std::make_unique<EdgeSensor>(*settings, *displays, std::move(fake), wiring);
        connect(sensor.get(), &EdgeSensor::openByScrollRequested, this,
                [this](std::optional<DisplayInfo> display) {
                    // The display is optional in the signal; a missing one gets its own word, so a
                    // test that expects "open scroll" also proves that the sensor knew which
                    // display was meant.
                    actions.append(display ? QStringLiteral("open scroll")
                                           : QStringLiteral("open scroll, no display"));
                });
        connect(sensor.get(), &EdgeSensor::closeByScrollRequested, this,
                [this] { actions.append(QStringLiteral("close scrollUp")); });
        connect(sensor.get(), &EdgeSensor::openByDropRequested, this,
                [this] { actions.append(QStringLiteral("open drop")); });
        QVERIFY(sensor->start());
    }

    void aWheelStepAtTheEdge_data() {
        QTest::addColumn<double>("below");
        QTest::addColumn<bool>("scrollDown");
        QTest::addColumn<QStringList>("expected");
        // The band is the bar and a little below it. A pointer 6 below still counts and 7 below
        // does not, which pins the limit from both sides; the last row is inside the band, so only
        // the setting can silence it.
        QTest::newRow("on the bar") << -10.0 << true << QStringList{"open scroll"};
        QTest::newRow("6 below") << 6.0 << true << QStringList{"open scroll"};
        QTest::newRow("7 below") << 7.0 << true << QStringList{};
        QTest::newRow("setting off") << 0.0 << false << QStringList{};
    }
    void aWheelStepAtTheEdge() {
        QFETCH(double, below);
        QFETCH(bool, scrollDown);
        QFETCH(QStringList, expected);
        settings->set(Setting::openByScrollDown(), scrollDown);
        pointAt(below);
        input->scroll(wheel(-1, 10));
        QCOMPARE(actions, expected);
    }

    // Steps of one direction that follow each other closely are one gesture. The step at 10.2 adds
    // nothing, while the one at 10.51 opens again. The step at 10.6 comes only 0.09 later but
    // turns round, so it counts at once and closes.
    void wheelStepsCountOncePerGesture() {
        pointAt(0);
        input->scroll(wheel(-1, 10));
        input->scroll(wheel(-1, 10.2));
        input->scroll(wheel(-1, 10.51));
        input->scroll(wheel(1, 10.6));
        QCOMPARE(actions, (QStringList{"open scroll", "open scroll", "close scrollUp"}));
    }

    // With the setting on, a positive step opens and a negative one closes. The steps are a full
    // second apart, so neither can be taken for a part of the other's gesture.
    void aReversedWheelSwapsTheDirections() {
        settings->set(Setting::reverseWheelScroll(), true);
        pointAt(0);
        input->scroll(wheel(1, 10));
        input->scroll(wheel(-1, 11));
        QCOMPARE(actions, (QStringList{"open scroll", "close scrollUp"}));
    }

    void aSwipeCountsWhereItBegan() {
        // Begun on the bar, it still counts below it, and only once.
        pointAt(0);
        input->scroll(swipe(0, Phase::began, 1));
        pointAt(200);
        // Four changes of 4 make 16 in all and give a single opening, although the pointer is
        // already 200 below the bar.
        for (double t : {1.01, 1.02, 1.03, 1.04})
            input->scroll(swipe(4, Phase::changed, t));
        input->scroll(swipe(0, Phase::ended, 1.05));
        QCOMPARE(actions, QStringList{"open scroll"});
        // Momentum after the fingers lift never counts.
        input->scroll(swipe(40, Phase::none, 1.06, Phase::changed));
        // Begun below the band, it never counts, also when it moves onto the bar.
        input->scroll(swipe(0, Phase::began, 2));
        pointAt(0);
        // The pointer is on the bar by now and the movement adds up to -18, more than the 16 that
        // was enough above, so only the place where the swipe began can hold it back.
        for (double t : {2.01, 2.02, 2.03})
            input->scroll(swipe(-6, Phase::changed, t));
        QCOMPARE(actions, QStringList{"open scroll"});
    }

    // No began sample comes first, as when the fingers were already moving. The first change has
    // to stand in for it and fix the place; the three changes add up to 12, which is enough to
    // open.
    void aSwipeWhoseBeginningWasMissedBeginsWhereItIsSeen() {
        pointAt(0);
        for (double t : {1.0, 1.01, 1.02})
            input->scroll(swipe(4, Phase::changed, t));
        QCOMPARE(actions, QStringList{"open scroll"});
    }

    // The steps lie a second apart, so each is judged alone. The first goes to the profile even
    // though plain opening is off, the second gives nothing, and the third and fourth open plainly
    // once the setting is on. That is why four steps leave three words.
    void aModifierAloneCanPickAProfile() {
        profileKey = EdgeModifier::option;
        settings->set(Setting::openByScrollDown(), false);
        pointAt(0);
        input->scroll(wheel(-1, 1), Qt::AltModifier);
        // Two keys held: no profile, and the plain rule (off here) applies.
        input->scroll(wheel(-1, 2), Qt::AltModifier | Qt::ShiftModifier);
        settings->set(Setting::openByScrollDown(), true);
        input->scroll(wheel(-1, 3), Qt::AltModifier | Qt::ShiftModifier);
        // A key no profile has: the plain rule.
        input->scroll(wheel(-1, 4), Qt::ControlModifier);
        QCOMPARE(actions, (QStringList{"profile", "open scroll", "open scroll"}));
    }

    // The key names do not match their Qt names: Ctrl stands for command, Alt for option and Meta
    // for control. The keypad flag is not a held key and is ignored, so Shift with it is still
    // Shift alone. No key and two keys both give nullopt.
    void onlyHeldMapsTheLinuxKeys() {
        QCOMPARE(EdgeSensor::onlyHeld(Qt::ControlModifier), EdgeModifier::command);
        QCOMPARE(EdgeSensor::onlyHeld(Qt::AltModifier), EdgeModifier::option);
        QCOMPARE(EdgeSensor::onlyHeld(Qt::MetaModifier), EdgeModifier::control);
        QCOMPARE(EdgeSensor::onlyHeld(Qt::ShiftModifier | Qt::KeypadModifier), EdgeModifier::shift);
        QCOMPARE(EdgeSensor::onlyHeld(Qt::NoModifier), std::nullopt);
        QCOMPARE(EdgeSensor::onlyHeld(Qt::ControlModifier | Qt::ShiftModifier), std::nullopt);
    }

    // The strip whose wheel steps the band takes: every pixel row of the band of every display
    // (its top bar and the 6 rows below it, the lowest included), and only the steps that open
    // or close the panel there; none while no step can.
    void theBandTakesOnlyStepsThatAct_data() {
        QTest::addColumn<bool>("scrollDown");
        QTest::addColumn<bool>("scrollUp");
        QTest::addColumn<bool>("scrollKey");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<WheelSteps>("steps");
        // The arguments are in the order up, down, then the modifiers that act alone with each. Up
        // and down are the wheel's own directions, so in the reversed rows the step that opens
        // stands under up.
        const auto steps = [](bool up, bool down, Qt::KeyboardModifiers upAlone = {},
                              Qt::KeyboardModifiers downAlone = {}) {
            return WheelSteps{up, down, upAlone, downAlone};
        };
        QTest::newRow("shut: opening and closing")
            << true << true << false << false << false << steps(false, true);
        QTest::newRow("shown: opening and closing")
            << true << true << false << false << true << steps(true, false);
        QTest::newRow("shut: closing only")
            << false << true << false << false << false << steps(false, false);
        QTest::newRow("shown: closing only") << false << true << false << false << true << steps(true, false);
        QTest::newRow("shown: opening only")
            << true << false << false << false << true << steps(false, false);
        QTest::newRow("shut: a scroll key")
            << false << false << true << false << false << steps(false, false, {}, Qt::AltModifier);
        QTest::newRow("shut: reversed") << true << true << false << true << false << steps(true, false);
        QTest::newRow("shown: reversed") << true << true << false << true << true << steps(false, true);
    }
    void theBandTakesOnlyStepsThatAct() {
        QFETCH(bool, scrollDown);
        QFETCH(bool, scrollUp);
        QFETCH(bool, scrollKey);
        QFETCH(bool, reversed);
        QFETCH(bool, shown);
        QFETCH(WheelSteps, steps);
        const auto topOf = [this](const DisplayInfo& display) {
            const QRect frame = displays->coordinates().toQt(display.frame).toRect();
            // The rows 0 to 6 below the bar are seven rows, hence the 7: with a bar 24 high, the
            // strip is 31 rows high and ends with row 30, which is 6 below the bar.
            return QList<QRect>{
                QRect(frame.left(), frame.top(), frame.width(), int(display.menuBarHeight) + 7)};
        };
        // Checked before any setting is touched: the strip is already in place after start() with
        // the default settings.
        QCOMPARE(input->wheelStrips, topOf(displays->display()));

        settings->set(Setting::openByScrollDown(), scrollDown);
        settings->set(Setting::closeOnScrollUp(), scrollUp);
        settings->set(Setting::reverseWheelScroll(), reversed);
        QList<Profile> profiles = settings->value(Setting::profiles());
        // The list is a copy, so the changed profile reaches the store only through the set()
        // below.
        if (scrollKey)
            profiles.first().scrollKey = EdgeModifier::option;
        settings->set(Setting::profiles(), profiles);
        sensor->setPanelShown(shown);
        // When no step can act, the list of strips has to be empty, not just its steps switched
        // off. Otherwise the band would hold a place at the edge where it does nothing.
        const QList<QRect> strip = steps.any() ? topOf(displays->display()) : QList<QRect>{};
        QCOMPARE(input->wheelSteps, steps);
        QCOMPARE(input->wheelStrips, strip);

        // The strip has to follow a display that changes size while the sensor runs, without
        // another setting or start() to prompt it.
        displays->change(DisplayInfo::makeVirtual(QSizeF(2560, 1440), false));
        QCOMPARE(input->wheelStrips, steps.any() ? topOf(displays->display()) : QList<QRect>{});
    }

    void aDragPutsSensorsOverEveryTopBar() {
        sensor->dragStarted();
        QCOMPARE(sensor->dropSensors().size(), 1);
        sensor->dragStarted(); // at most once per drag
        QCOMPARE(sensor->dropSensors().size(), 1);
        DropSensorWindow* drop = sensor->dropSensors().first();
        QCOMPARE(drop->display(), displays->display());
        // In upward coordinates bottom() - 24 is the lower side of the topmost 24 rows, so the
        // window is expected as wide as the display and lying at its upper edge.
        QCOMPARE(drop->geometry(),
                 displays->coordinates()
                     .toQt(QRectF(displays->display().frame.left(), displays->display().frame.bottom() - 24,
                                  displays->display().frame.width(), 24))
                     .toRect());

        // The static cast checks nothing at run time; it holds because these tests run on the
        // in-memory input and its bands.
        auto& band = static_cast<InMemoryDropBand&>(drop->band());
        QVERIFY(band.isShown());
        QCOMPARE(band.frame(), drop->geometry());

        band.enter();
        QCOMPARE(actions, QStringList{"open drop"});

        sensor->dragEnded();
        QVERIFY(!sensor->dragActive());
        QVERIFY(sensor->dropSensors().isEmpty());
        QVERIFY(!band.isShown());
    }

    // Whatever says the drag is over takes the sensors away: the release, the drag selection
    // losing its owner, or a click on a band (no drag holds the pointer then).
    void theSensorsGoWhenTheDragEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("release") << QStringLiteral("release");
        QTest::newRow("selection owner gone") << QStringLiteral("owner gone");
        QTest::newRow("click on a band") << QStringLiteral("click");
    }
    void theSensorsGoWhenTheDragEnds() {
        QFETCH(QString, end);
        // Sent as a signal of the input, not by calling the sensor, so the test also covers the
        // connections that start() relies on.
        emit input->dragStarted();
        QCOMPARE(sensor->dropSensors().size(), 1);
        if (end == u"release")
            emit input->primaryReleased();
        else if (end == u"owner gone")
            emit input->dragEnded();
        else
            static_cast<InMemoryDropBand&>(sensor->dropSensors().first()->band()).click();
        QVERIFY(!sensor->dragActive());
        QVERIFY(sensor->dropSensors().isEmpty());
        // The next drag is sensed again.
        emit input->dragStarted();
        QCOMPARE(sensor->dropSensors().size(), 1);
    }

    // With the setting off, a drag must not even count as active, so nothing is left behind that
    // would have to be ended later.
    void noSensorsWhenDragsAreOff() {
        settings->set(Setting::openByDragToMenuBar(), false);
        sensor->dragStarted();
        QVERIFY(!sensor->dragActive());
        QVERIFY(sensor->dropSensors().isEmpty());
    }
};

BRINDLET_TEST(TestEdgeSensor)
#include "tst_EdgeSensor.moc"
