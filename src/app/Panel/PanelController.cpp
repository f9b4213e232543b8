/*
 * Runs the panel through its four states, closed, opening, open and closing, on top of a surface
 * that does the moving. open() chooses the display, places the window, remembers who was in front
 * and starts the slide; close() starts the way back and hands the keyboard on, and finishClosing()
 * takes the window away. requestClose() asks the preferences and holds first, while close() goes
 * ahead unasked. Slide callbacks carry m_animationGeneration, so that one from an earlier motion
 * changes nothing. Frames are computed with y upwards and converted in placeWindow().
 */
#include "app/Panel/PanelController.h"

#include "app/Panel/PanelHoldWatcher.h"
#include "app/Panel/PanelWatching.h"
#include "core/Log.h"
#include "core/Panel/PanelPolicy.h"
#include "core/Panel/PanelSizing.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Desktop/DesktopEvents.h"
#include "platform/Displays/Displays.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <cmath>

namespace brindlet {

namespace {
bool isShown(PanelController::State state) {
    return state == PanelController::State::opening || state == PanelController::State::open;
}
} // namespace

QString PanelController::rawValue(State state) {
    switch (state) {
    case State::closed:
        return QStringLiteral("closed");
    case State::opening:
        return QStringLiteral("opening");
    case State::open:
        return QStringLiteral("open");
    case State::closing:
        return QStringLiteral("closing");
    }
    return {};
}

PanelController::PanelController(Services services, std::unique_ptr<PanelSurface> surface, Hooks hooks,
                                 QObject* parent)
    : QObject(parent), m_services(services), m_surface(std::move(surface)), m_hooks(std::move(hooks)) {
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
    Q_ASSERT(m_surface);
    m_holdWatcher = std::make_unique<PanelHoldWatcher>(m_holds, m_surface->window());
    m_watching = std::make_unique<PanelWatching>(*this);
    m_surface->onEscape = [this] { escapePressed(); };
}

PanelController::~PanelController() {
    // The callback holds this; clearing it first keeps an Escape from reaching the controller
    // while its members are being destroyed.
    m_surface->onEscape = nullptr;
}

double PanelController::availableHeight(const DisplayInfo& display) {
    return display.frame.height() - display.menuBarHeight;
}

QRectF PanelController::panelFrame(const DisplayInfo& display, double height) {
    const QRectF& frame = display.frame;
    // Application coordinates: y grows upwards, so the top band's lower edge is maxY - band.
    const double areaTop = frame.y() + frame.height() - display.menuBarHeight;
    // On a display at the origin, 1920 by 1080 with a menu bar of 24 and no dock at the sides, a
    // panel of 400 has its lower edge at 1056 - 400 = 656.
    return QRectF(frame.x() + display.dockLeft, areaTop - height,
                  frame.width() - display.dockLeft - display.dockRight, height);
}

void PanelController::setState(State state) {
    if (m_state == state)
        return;
    // Stored before the signal, so a slot that reads the state sees the new one.
    m_state = state;
    emit stateChanged(state);
}

void PanelController::placeWindow(const QRectF& frame) {
    m_frame = frame;
    m_surface->setFrame(m_services.displays.coordinates().toQt(frame).toRect());
}

void PanelController::applyFrame(const DisplayInfo& display) {
    const double h =
        PanelSizing::height(m_services.settings.value(Setting::panelHeight()), availableHeight(display));
    placeWindow(panelFrame(display, h));
}

bool PanelController::reduceMotion() const {
    return m_hooks.reduceMotion && m_hooks.reduceMotion();
}

void PanelController::record(const QString& event, const QMap<QString, QString>& fields) {
    emit usage(event, fields);
}

void PanelController::open(PanelOpenReason reason, std::optional<DisplayInfo> display) {
    const DisplayInfo target = display ? *display : m_services.displays.displayUnderPointer();
    // Cleared before finishClosing() may run below, which would otherwise give the keyboard back
    // in the middle of an opening.
    m_keyboardBackToApp = false;

    if (isShown(m_state)) {
        if (m_display == target)
            return;
        // The panel is up on another display: it is taken down there at once, without a slide, and
        // then opens like a closed one.
        finishClosing();
    }

    if (m_state == State::closing) {
        // Reopening during the close: the slide turns around; what the first opening
        // remembered stays.
        m_display = target;
        applyFrame(target);
    } else {
        emit panelWillOpen(target.frame.width());
        m_display = target;
        applyFrame(target);
        // Asked before activateOwn() below, since afterwards this process can be the one in front.
        m_frontmostAtOpen = m_services.focus.frontmostOther();
        m_keyBeforeOpening = nullptr;
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QWidget* key = QApplication::activeWindow();
            if (key && key != m_surface->window())
                m_keyBeforeOpening = key;
        }
        m_watching->resetForOpening();
        m_surface->prepareHidden();
        m_surface->orderFront();
    }

    if (QWidget* window = m_surface->window())
        m_services.focus.activateOwn(*window);
    emit contentFocusRequested();
    m_surface->announceFocus();
    setState(State::opening);
    m_watching->start();
    record(QStringLiteral("panel.open"), {{QStringLiteral("reason"), brindlet::rawValue(reason)}});

    const quint64 generation = ++m_animationGeneration;
    const bool reduced = reduceMotion();
    QPointer<PanelController> self(this);
    // The slide may end after the controller is gone or after a newer motion began. With opening 5
    // followed by closing 6, the callback of 5 finds 6 and leaves the state alone.
    m_surface->slide(true, reduced ? reducedMotionDuration : openDuration, reduced, [self, generation] {
        if (self && self->m_animationGeneration == generation && self->m_state == State::opening)
            self->setState(State::open);
    });
}

void PanelController::close(PanelCloseReason reason) {
    if (!isShown(m_state))
        return;
    emit noteCloseRequested();
    // The state changes before the keyboard moves, so a close request set off by that move stops
    // at isShown().
    setState(State::closing);
    m_watching->stop();
    record(QStringLiteral("panel.close"), {{QStringLiteral("reason"), brindlet::rawValue(reason)}});
    returnToPreviousApp(reason);

    const quint64 generation = ++m_animationGeneration;
    const bool reduced = reduceMotion();
    QPointer<PanelController> self(this);
    m_surface->slide(false, reduced ? reducedMotionDuration : closeDuration, reduced, [self, generation] {
        if (self && self->m_animationGeneration == generation && self->m_state == State::closing)
            self->finishClosing();
    });
}

// Completes a closing, whether its slide is done or not; the raised generation silences a callback
// still to come. open() also calls it for a panel that is up, without close() before it, so the
// watching has to be stopped here too.
void PanelController::finishClosing() {
    ++m_animationGeneration;
    m_watching->stop();
    m_surface->removeSlideAnimation();
    m_surface->orderOut();
    setState(State::closed);
    if (m_keyboardBackToApp) {
        m_keyboardBackToApp = false;
        keepKeyboardWithApp();
    }
}

void PanelController::toggle(PanelOpenReason reason) {
    if (isShown(m_state))
        close(PanelCloseReason::menu);
    else
        open(reason);
}

void PanelController::requestClose(PanelCloseReason reason) {
    if (!isShown(m_state))
        return;
    const SettingsStore& settings = m_services.settings;
    const ClosingPreferences preferences{
        .scrollUp = settings.value(Setting::closeOnScrollUp()),
        .pointerLeaves = settings.value(Setting::closeOnPointerLeave()),
        .clickOutside = settings.value(Setting::closeOnClickOutside()),
        .appSwitch = settings.value(Setting::closeOnAppSwitch()),
    };
    if (PanelPolicy::allowsClose(reason, preferences, m_holds.current(), isPointerInside()))
        close(reason);
}

// Tries the application that was in front at the opening, if this process is frontmost now, then
// this application's own window that was active then. If neither applies and another application
// is in front while this one still has the keyboard, the keyboard is given up, and
// m_keyboardBackToApp has finishClosing() check again once the window is gone.
void PanelController::returnToPreviousApp(PanelCloseReason reason) {
    DesktopFocus& focus = m_services.focus;
    if (!focus.applicationActive() || !givesFrontBack(reason))
        return;
    const bool ownFront = focus.ownProcessFrontmost();
    // An application that has quit since the opening cannot be activated: fall through.
    if (ownFront && m_frontmostAtOpen && focus.activate(*m_frontmostAtOpen))
        return;
    if (m_keyBeforeOpening && m_keyBeforeOpening->isVisible() && m_keyBeforeOpening->isWindow() &&
        m_keyBeforeOpening != m_surface->window()) {
        m_keyBeforeOpening->activateWindow();
        return;
    }
    if (ownFront)
        return;
    focus.deactivate();
    m_keyboardBackToApp = true;
}

void PanelController::keepKeyboardWithApp() {
    DesktopFocus& focus = m_services.focus;
    if (focus.ownProcessFrontmost())
        return;
    if (!focus.applicationActive())
        return;
    focus.deactivate();
    if (m_frontmostAtOpen)
        focus.activate(*m_frontmostAtOpen);
}

void PanelController::prewarm() {
    if (m_state != State::closed)
        return;
    applyFrame(m_services.displays.displayUnderPointer());
    m_surface->layoutNow();
}

void PanelController::refreshLayout() {
    if (m_display && m_state != State::closed)
        applyFrame(*m_display);
    m_surface->setNeedsLayout();
}

void PanelController::resize(double height, bool isFinal) {
    if (!m_display)
        return;
    // The maximum is applied last, so it wins on a display too low for the minimum height.
    const double h = std::min(std::max(height, PanelSizing::minimumHeight),
                              PanelSizing::maximumHeight(availableHeight(*m_display)));
    placeWindow(panelFrame(*m_display, h));
    // Steps of a drag just move the window; the final height, rounded to whole points (412.6
    // becomes 413), is stored.
    if (!isFinal)
        return;
    m_services.settings.set(Setting::panelHeight(), qint64(std::round(h)));
    record(QStringLiteral("panel.resized"));
}

void PanelController::resetHeight() {
    m_services.settings.set(Setting::panelHeight(), qint64(0));
    if (m_display)
        applyFrame(*m_display);
    record(QStringLiteral("panel.heightReset"));
}

void PanelController::resizeDragging(bool dragging) {
    if (dragging) {
        emit noteCloseRequested();
        m_holds.begin(PanelHolds::drag);
    } else {
        m_holds.end(PanelHolds::drag);
    }
}

void PanelController::escapePressed() {
    // While text is edited, Escape ends the editing and the panel stays; a later press, once that
    // hold is gone, asks to close.
    if (m_holds.current().contains(PanelHolds::textEditing)) {
        m_surface->clearFocus();
        return;
    }
    requestClose(PanelCloseReason::escape);
}

void PanelController::dragOutBegan() {
    m_watching->dragOutBegan();
}

void PanelController::dragOutEnded() {
    m_watching->dragOutEnded();
}

bool PanelController::isPointerInside() const {
    return m_watching->isPointerInside();
}

void PanelController::screensChanged() {
    Displays& displays = m_services.displays;
    emit displaysChanged();

    if (!displays.isVirtual() && m_display) {
        const QList<DisplayInfo> all = displays.all();
        const auto found = std::find_if(all.cbegin(), all.cend(),
                                        [&](const DisplayInfo& info) { return info.id == m_display->id; });
        // With the same id and frame the display still stands where it was, so a change in its
        // other values, such as the menu bar height, just refits the panel. A display that moved,
        // changed size or vanished, and any virtual one, leads to the close below.
        if (found != all.cend() && found->frame == m_display->frame) {
            if (*found == *m_display || m_state == State::closed)
                return;
            m_display = *found;
            applyFrame(*found);
            return;
        }
    }
    if (m_state != State::closed) {
        // close() returns at once when a closing is already under way; finishClosing() then
        // completes either case without waiting for the slide.
        close(PanelCloseReason::screenChange);
        finishClosing();
    }
}

} // namespace brindlet
