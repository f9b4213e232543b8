#include "app/Panel/PanelWatching.h"

#include "app/Panel/PanelController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Desktop/DesktopEvents.h"
#include "platform/Desktop/DesktopFocus.h"
#include "platform/Displays/Displays.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace brindlet {

namespace {
bool isShown(PanelController::State state) {
    return state == PanelController::State::opening || state == PanelController::State::open;
}

// A window of ours at or above the panel's level: menus, popovers, floating columns, dialogs.
// Unmanaged strips at the drop sensors' level and see-through bands (the shadow) do not count;
// the drop sensors themselves are no Qt windows.
bool isOwnWindowAbovePanel(const QWidget& window, const QWidget* panelWindow) {
    if (&window == panelWindow || !window.isVisible())
        return false;
    const Qt::WindowFlags flags = window.windowFlags();
    // Unmanaged strips that never take the keyboard (the drag label).
    const bool strip =
        flags.testFlag(Qt::BypassWindowManagerHint) && flags.testFlag(Qt::WindowDoesNotAcceptFocus);
    if (strip || window.testAttribute(Qt::WA_TransparentForMouseEvents) ||
        flags.testFlag(Qt::WindowTransparentForInput))
        return false;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::ToolTip)
        return false;
    return type == Qt::Popup || flags.testFlag(Qt::WindowStaysOnTopHint) ||
           window.windowModality() != Qt::NonModal;
}
} // namespace

PanelWatching::PanelWatching(PanelController& panel) : m_panel(panel) {
    DesktopEvents& events = m_panel.m_services.events;
    connect(&events, &DesktopEvents::outsideMouseDown, this, [this] {
        if (m_watchingDesktop)
            outsideClick();
    });
    connect(&events, &DesktopEvents::applicationActivated, this, [this](std::optional<qint64> pid) {
        if (m_watchingDesktop)
            otherAppActivated(pid);
    });
    connect(&m_panel.m_services.displays, &Displays::changed, this, [this] { m_panel.screensChanged(); });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::focusWindowChanged, this, &PanelWatching::focusWindowChanged);
}

PanelWatching::~PanelWatching() {
    stop();
}

void PanelWatching::resetForOpening() {
    m_pointerHasEntered = false;
    m_outsideSince.reset();
    m_lastOutsideClick.reset();
    m_keyboardLent = false;
}

void PanelWatching::focusWindowChanged(QWindow* window) {
    if (!window || !isShown(m_panel.m_state))
        return;
    const QWidget* panelWindow = m_panel.m_surface->window();
    if (!panelWindow || window != panelWindow->windowHandle()) {
        m_keyboardLent = true;
        m_keyboardLentTo = window;
    } else if (m_panel.m_services.focus.ownProcessFrontmost()) {
        // The window manager already gave the keyboard back to us: no hand-over is on its way.
        m_keyboardLent = false;
    }
}

void PanelWatching::start() {
    if (!m_pointerTimer) {
        QPointer<PanelWatching> self(this);
        m_pointerTimer = m_panel.m_services.clock.schedule(pointerInterval, true, 0, [self] {
            if (self)
                self->pointerTick();
        });
    }
    if (m_watchingDesktop)
        return;
    m_watchingDesktop = true;
    m_panel.m_services.events.setWatchingClicks(true);
    m_panel.m_services.events.setWatchingActivations(true);
}

void PanelWatching::stop() {
    m_pointerTimer.stop();
    if (!m_watchingDesktop)
        return;
    m_watchingDesktop = false;
    m_panel.m_services.events.setWatchingClicks(false);
    m_panel.m_services.events.setWatchingActivations(false);
}

bool PanelWatching::isPointerInside() const {
    if (m_panel.m_state == PanelController::State::closed)
        return false;
    const Displays& displays = m_panel.m_services.displays;
    const QPointF qtPoint = m_panel.m_services.events.pointerPosition();
    const QPointF point = displays.coordinates().fromQt(qtPoint);
    if (m_panel.m_frame.contains(point))
        return true;
    if (const auto& display = m_panel.m_display) {
        const QRectF& frame = display->frame;
        const QRectF band(frame.left(), frame.bottom() - display->menuBarHeight, frame.width(),
                          display->menuBarHeight);
        if (band.contains(point))
            return true;
    }
    return ownWindowUnderPointer() != nullptr;
}

const QWidget* PanelWatching::ownWindowUnderPointer() const {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QPoint point = m_panel.m_services.events.pointerPosition().toPoint();
    const QWidget* panelWindow = m_panel.m_surface->window();
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (isOwnWindowAbovePanel(*window, panelWindow) && window->frameGeometry().contains(point))
            return window;
    return nullptr;
}

void PanelWatching::pointerTick() {
    if (!isShown(m_panel.m_state))
        return;
    bool inside = isPointerInside();
    // While a button is held (a selection or the resize handle dragged out), the countdown waits.
    if (!inside && m_pointerHasEntered && m_panel.m_services.events.mouseButtonsDown())
        inside = true;
    if (inside) {
        m_pointerHasEntered = true;
        m_outsideSince.reset();
        m_windowUnderPointer = ownWindowUnderPointer();
        m_inOwnWindow = m_windowUnderPointer != nullptr;
        return;
    }
    // A window of ours that closed under the pointer (a question answered with a click below the
    // panel's edge) leaves it outside without the user having left: as after an opening, only its
    // next time inside counts.
    if (std::exchange(m_inOwnWindow, false) && !(m_windowUnderPointer && m_windowUnderPointer->isVisible()))
        m_pointerHasEntered = false;
    if (!m_pointerHasEntered)
        return;
    const double now = m_panel.m_services.clock.now();
    if (!m_outsideSince)
        m_outsideSince = now;
    const double delay = double(m_panel.m_services.settings.value(Setting::pointerLeaveDelay())) / 1000.0;
    if (now - *m_outsideSince >= delay)
        m_panel.requestClose(PanelCloseReason::pointerLeft);
}

void PanelWatching::outsideClick() {
    const auto& contains = m_panel.m_hooks.statusItemContains;
    if (contains) {
        const Displays& displays = m_panel.m_services.displays;
        if (contains(displays.coordinates().fromQt(m_panel.m_services.events.pointerPosition())))
            return;
    }
    m_lastOutsideClick = m_panel.m_services.clock.now();
    m_panel.requestClose(PanelCloseReason::clickOutside);
}

void PanelWatching::otherAppActivated(std::optional<qint64> pid) {
    if (!isShown(m_panel.m_state))
        return;
    const double now = m_panel.m_services.clock.now();
    if (pid) {
        if (*pid == QCoreApplication::applicationPid()) {
            m_keyboardLent = false;
            return;
        }
        const auto& before = m_panel.m_frontmostAtOpen;
        if (before && before->pid != 0 && before->pid == *pid) {
            // As a window of ours that held the keyboard (a dialog asked from the panel) closes, the
            // window manager may hand the keyboard to the program that was active before the panel
            // before the panel takes it back; by then Qt may already count the panel active again.
            if (std::exchange(m_keyboardLent, false) && !(m_keyboardLentTo && m_keyboardLentTo->isVisible()))
                return;
            if (!m_panel.m_surface->isKey() && !(now - m_panel.m_surface->keyResignedAt() < keyResignGap))
                return;
        }
    }
    if (m_lastOutsideClick && now - *m_lastOutsideClick < clickActivationGap)
        return;
    m_panel.requestClose(PanelCloseReason::appSwitch);
}

void PanelWatching::dragOutBegan() {
    if (m_dragOutTimer)
        return;
    m_panel.m_holds.begin(PanelHolds::drag);
    QPointer<PanelWatching> self(this);
    m_dragOutTimer = m_panel.m_services.clock.schedule(dragOutInterval, true, 0, [self] {
        if (self && self->m_panel.m_state == PanelController::State::open && !self->isPointerInside())
            self->m_panel.close(PanelCloseReason::stepAside);
    });
}

void PanelWatching::dragOutEnded() {
    if (!m_dragOutTimer)
        return;
    m_dragOutTimer.stop();
    m_panel.m_holds.end(PanelHolds::drag);
}

} // namespace brindlet
