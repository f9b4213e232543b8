/*
 * Turns global scroll and drag input into requests to open or close the panel. Scroll samples go
 * from scrolled(), which finds the display under the pointer, to handle(), which filters them by
 * band and gesture and lets the tracker tell a pull from a push. A drag puts a DropSensorWindow on
 * each display until dragEnded() takes them down. Beside that, updateWheelStrips() tells the input
 * which wheel steps to take and where, and has to run again whenever the settings it reads, the
 * displays or the panel's state change.
 */
#include "app/Sensor/EdgeSensor.h"

#include "app/Sensor/DropSensorWindow.h"
#include "core/Log.h"
#include "core/Profiles/Profile.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Displays/Displays.h"
#include "platform/EdgeInput/EdgeInput.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <utility>

namespace brindlet {

namespace {

// On Linux: command is Ctrl, option is Alt, control is Meta.
constexpr std::pair<Qt::KeyboardModifier, EdgeModifier> modifierKeys[] = {
    {Qt::MetaModifier, EdgeModifier::control},
    {Qt::AltModifier, EdgeModifier::option},
    {Qt::ControlModifier, EdgeModifier::command},
    {Qt::ShiftModifier, EdgeModifier::shift},
};

} // namespace

EdgeSensor::EdgeSensor(SettingsStore& settings, Displays& displays, std::unique_ptr<EdgeInput> input,
                       Actions actions, QObject* parent)
    : QObject(parent), m_settings(settings), m_displays(displays), m_input(std::move(input)),
      m_actions(std::move(actions)) {
    connect(m_input.get(), &EdgeInput::scrolled, this, &EdgeSensor::scrolled);
    connect(m_input.get(), &EdgeInput::dragStarted, this, &EdgeSensor::dragStarted);
    connect(m_input.get(), &EdgeInput::primaryReleased, this, &EdgeSensor::dragEnded);
    connect(m_input.get(), &EdgeInput::dragEnded, this, &EdgeSensor::dragEnded);
    connect(m_input.get(), &EdgeInput::wheelStepsRefusedChanged, this, &EdgeSensor::wheelStepsRefusedChanged);
}

EdgeSensor::~EdgeSensor() {
    // Sensors still up when this goes in the middle of a drag. Those that dragEnded() gave to
    // deleteLater() have left the list, so none is deleted twice.
    qDeleteAll(m_dropSensors);
}

bool EdgeSensor::start() {
    Q_ASSERT(QThread::currentThread() == thread());
    // A second call returns true without starting the input again; a failed start returns false
    // and leaves nothing observed or connected.
    if (m_on || !m_input->start())
        return m_on;
    m_on = true;
    m_wheelSettings = m_settings.observe(
        QList<AnySettingKey>{Setting::openByScrollDown().erased(), Setting::closeOnScrollUp().erased(),
                             Setting::reverseWheelScroll().erased(), Setting::profiles().erased()},
        [this](const QString&) { updateWheelStrips(); });
    connect(&m_displays, &Displays::changed, this, &EdgeSensor::updateWheelStrips);
    updateWheelStrips();
    return true;
}

void EdgeSensor::setPanelShown(bool shown) {
    if (m_panelShown == shown)
        return;
    // Kept before start() as well, whose own updateWheelStrips() then uses it.
    m_panelShown = shown;
    if (m_on)
        updateWheelStrips();
}

bool EdgeSensor::wheelStepsRefused() const {
    return m_input->wheelStepsRefused();
}

// Only the steps that open or close the panel: the pull down while it is shut (with a profile's
// key held alone, or plain with opening by scrolling on), the push up while it is shown.
void EdgeSensor::updateWheelStrips() {
    bool pull = false;
    Qt::KeyboardModifiers pullAlone;
    bool push = false;
    if (m_panelShown) {
        push = m_settings.value(Setting::closeOnScrollUp());
    } else {
        pull = m_settings.value(Setting::openByScrollDown());
        for (const Profile& profile : m_settings.value(Setting::profiles())) {
            for (const auto& [flag, key] : modifierKeys) {
                if (profile.scrollKey == key)
                    pullAlone |= flag;
            }
        }
    }
    // A wheel turned the other way pulls with its steps up.
    const bool reversed = m_settings.value(Setting::reverseWheelScroll());
    // With a reversed wheel the directions swap: a pull wanted while the panel is shut goes into
    // steps.up instead of steps.down, and a push into steps.down. handle() reverses the samples by
    // the same setting, so both must change together.
    WheelSteps steps;
    (reversed ? steps.up : steps.down) = pull;
    (reversed ? steps.upAlone : steps.downAlone) = pullAlone;
    (reversed ? steps.down : steps.up) = push;
    QList<QRect> strips;
    if (steps.any()) {
        const ScreenCoordinates coordinates = m_displays.coordinates();
        for (const DisplayInfo& display : m_displays.all())
            strips.append(bandRows(display, coordinates));
    }
    // Called with an empty list too when no step is wanted, so that the input hears of that as
    // well.
    m_input->takeWheelStepsAt(strips, steps);
}

bool EdgeSensor::inBand(const DisplayInfo& display, const QPointF& point) {
    // y grows upwards: the top edge is frame.bottom().
    const double top = display.frame.bottom();
    return display.contains(point) && point.y() >= top - display.menuBarHeight - bandSlack &&
           point.y() <= top;
}

QRect EdgeSensor::bandRows(const DisplayInfo& display, const ScreenCoordinates& coordinates) {
    // The pixel row at the top is the band's top; the band's lowest point is a row of its own.
    const QPointF topLeft = coordinates.toQt(QPointF(display.frame.left(), display.frame.bottom()));
    // Both ends of the band count in inBand(), hence the extra row: a bar of 24 and the slack of 6
    // give 30, and 31 rows, from 0 to 30 below the top.
    const int rows = int(std::floor(display.menuBarHeight + bandSlack)) + 1;
    return QRect(qRound(topLeft.x()), qRound(topLeft.y()), qRound(display.frame.width()), rows);
}

std::optional<EdgeModifier> EdgeSensor::onlyHeld(Qt::KeyboardModifiers keys) {
    // Ctrl alone gives command. Ctrl with Shift counts two and gives nothing, as does no key at
    // all. Flags outside the table, such as the keypad's, are not counted.
    std::optional<EdgeModifier> held;
    int count = 0;
    for (const auto& [flag, modifier] : modifierKeys) {
        if (keys.testFlag(flag)) {
            held = modifier;
            ++count;
        }
    }
    return count == 1 ? held : std::nullopt;
}

void EdgeSensor::scrolled(const ScrollSample& sample, Qt::KeyboardModifiers keys) {
    // The input gives the pointer in Qt's coordinates; the displays and inBand() work with y
    // growing upwards.
    const QPointF pointer = m_displays.coordinates().fromQt(m_input->pointer());
    const std::optional<DisplayInfo> display = m_displays.displayContaining(pointer);
    handle(sample, display && inBand(*display, pointer), display, keys);
}

void EdgeSensor::handle(ScrollSample sample, bool inBand, const std::optional<DisplayInfo>& display,
                        Qt::KeyboardModifiers keys) {
    using Phase = ScrollSample::Phase;
    const bool reverseWheel = m_settings.value(Setting::reverseWheelScroll());
    const bool reverseTrackpad = m_settings.value(Setting::reverseTrackpadScroll());

    switch (sample.phase) {
    case Phase::began:
    case Phase::mayBegin:
        m_gestureBeganInBand = inBand;
        m_inGesture = true;
        break;
    case Phase::changed:
    case Phase::stationary:
        // The gesture's beginning was missed: it begins here.
        if (sample.momentumPhase == Phase::none && !m_inGesture) {
            m_gestureBeganInBand = inBand;
            m_inGesture = true;
            sample.phase = Phase::began;
        }
        break;
    case Phase::ended:
    case Phase::cancelled:
        // m_gestureBeganInBand stays as it is, so the closing sample and the momentum after it are
        // still judged by where the gesture began.
        m_inGesture = false;
        break;
    case Phase::none:
        break;
    }

    // A wheel step has no gesture behind it, so the pointer's place now decides. A gesture that
    // began in the band goes on counting after the pointer has left it, and one that began outside
    // never counts.
    const bool wheelStep = sample.phase == Phase::none && sample.momentumPhase == Phase::none;
    if (!(wheelStep ? inBand : m_gestureBeganInBand))
        return;

    const std::optional<ScrollIntent> intent =
        m_tracker.consume(sample.reversed(reverseWheel, reverseTrackpad));
    if (!intent)
        return;
    if (*intent == ScrollIntent::pushUp) {
        emit closeByScrollRequested();
        return;
    }
    // A profile's key comes first and works even with plain opening switched off. When no profile
    // takes it, the scroll is treated as a plain one below.
    if (const std::optional<EdgeModifier> key = onlyHeld(keys);
        key && m_actions.openByScrollKey && m_actions.openByScrollKey(*key, display))
        return;
    if (m_settings.value(Setting::openByScrollDown()))
        emit openByScrollRequested(display);
}

void EdgeSensor::dragStarted() {
    if (m_dragActive || !m_settings.value(Setting::openByDragToMenuBar()))
        return;
    m_dragActive = true;
    const ScreenCoordinates coordinates = m_displays.coordinates();
    for (const DisplayInfo& display : m_displays.all()) {
        // The top bar; a display without one gets a thin strip at its top edge.
        const double height = std::max(display.menuBarHeight, 4.0);
        // y grows upwards, so the band reaches from below the edge up to it: with the top at 1080
        // and a bar of 24 it spans 1056 to 1080, and without a bar 1076 to 1080.
        const QRectF band(display.frame.left(), display.frame.bottom() - height, display.frame.width(),
                          height);
        auto* sensor =
            new DropSensorWindow(display, coordinates.toQt(band).toRect(), m_input->makeDropBand());
        connect(sensor, &DropSensorWindow::dragEntered, this,
                [this, display] { emit openByDropRequested(display); });
        // A click on a band: the drag it was put up for is over, though no release said so.
        connect(sensor, &DropSensorWindow::clicked, this, &EdgeSensor::dragEnded);
        sensor->orderFront();
        m_dropSensors.append(sensor);
    }
}

void EdgeSensor::dragEnded() {
    // A release, the input's end of drag and a click on a band all lead here, so several may come
    // for one drag, and a release may come with no drag at all.
    if (!m_dragActive)
        return;
    m_dragActive = false;
    // Later: a band may still be answering the end of the drag.
    for (DropSensorWindow* sensor : std::as_const(m_dropSensors)) {
        sensor->orderOut();
        sensor->deleteLater();
    }
    m_dropSensors.clear();
}

} // namespace brindlet
