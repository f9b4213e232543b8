/*
 * Holds one column card in a frameless window that fades when left alone and reports moves and
 * resizes by the user. Leaving the window or losing activation starts a delay; entering or
 * activating it cancels the delay and brings back full opacity. The delay and the animations run
 * on the services' clock, and a new animation first stops the earlier one. Frames come in and go
 * out in the displays' own coordinates and are converted only in frame() and setFrame().
 */
#include "app/Floating/FloatingColumnWindow.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Floating/ResizeGripView.h"
#include "app/Look/TimingCurve.h"
#include "app/Look/WindowLevels.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/Displays.h"
#include "platform/Headless/WindowChoice.h"

#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace brindlet {

namespace {

// In seconds, about 16.7 ms a step.
constexpr double frameInterval = 1.0 / 60;

} // namespace

FloatingColumnWindow::FloatingColumnWindow(ColumnCardView* card, Services services, const QRectF& frame,
                                           const QSizeF& minimum)
    : QWidget(nullptr), m_card(card), m_services(std::move(services)) {
    if (!WindowChoice::layered()) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    } else {
        WindowLevels::apply(*this, WindowLevel::floating);
        // Shown without taking the keyboard; a click makes it key.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("floating.") + m_card->column().rawValue);
    setAccessibleName(m_card->accessibleName());

    m_card->setParent(this);
    // setParent() hides a widget, so the card has to be shown again.
    m_card->show();
    m_grip = new ResizeGripView(this);
    // The card fills the whole window, so the grip must lie above it to get the mouse.
    m_grip->raise();
    connect(m_grip, &ResizeGripView::sizingStarted, this, &FloatingColumnWindow::beginUserSizing);
    // movedByUser goes out before didEndUserSizing.
    connect(m_grip, &ResizeGripView::sizingFinished, this, [this] {
        moved();
        endUserSizing();
    });

    setMinimumFrameSize(minimum);
    setFrame(frame);
    scheduleFade();
}

FloatingColumnWindow::~FloatingColumnWindow() = default;

void FloatingColumnWindow::orderFront() {
    // A window left on one desktop vanishes when the user switches desktops, which a scroll at
    // the top edge does on many desktops while it opens the panel.
    if (m_services.windowManager)
        m_services.windowManager->prepareSticky(winId());
    show();
    if (m_services.windowManager)
        m_services.windowManager->requestSticky(winId());
}

QRectF FloatingColumnWindow::frame() const {
    return m_services.displays.coordinates().fromQt(QRectF(geometry()));
}

void FloatingColumnWindow::setFrame(const QRectF& frame) {
    // Rounded to whole pixels, so frame() may differ slightly from what was set.
    setGeometry(m_services.displays.coordinates().toQt(frame).toRect());
}

void FloatingColumnWindow::setMinimumFrameSize(const QSizeF& size) {
    m_minimum = size;
    // Rounded up, so the window never gets smaller than asked: 199.2 becomes 200.
    setMinimumSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void FloatingColumnWindow::moved() {
    emit movedByUser();
}

bool FloatingColumnWindow::isKey() const {
    return isActiveWindow();
}

// Restarts the delay from zero on each call. With the setting off it also ends a running fade and
// makes the window opaque at once.
void FloatingColumnWindow::scheduleFade() {
    m_fadeTimer.stop();
    if (!m_services.settings.value(Setting::floatingFade())) {
        m_animationStep.stop();
        m_animationEnd.stop();
        setAlpha(1);
        return;
    }
    const QPointer<FloatingColumnWindow> self(this);
    m_fadeTimer = m_services.clock.schedule(fadeDelay, false, 0, [self] {
        if (self)
            self->fadeTimerFired();
    });
}

void FloatingColumnWindow::fadeTimerFired() {
    m_fadeTimer = TimerHandle();
    // Checked when the delay ends: the pointer may have left a window that is still active, and
    // that one must not fade.
    if (m_pointerInside || isKey())
        return;
    // The setting is a percentage: 40 gives an opacity of 0.4.
    const double opacity = double(m_services.settings.value(Setting::floatingFadeOpacity())) / 100;
    animateAlpha(opacity, fadeDuration, TimingCurve::easeInEaseOut());
}

void FloatingColumnWindow::showFully() {
    m_fadeTimer.stop();
    // Full opacity alone is not enough to stop here: a fade that has just begun may still stand at
    // 1 and must be replaced.
    if (m_alpha >= 1 && !m_animationEnd)
        return;
    animateAlpha(1, m_services.fadeInDuration, TimingCurve::easeOut());
}

// Leaves the opacity wherever the fade had brought it.
void FloatingColumnWindow::stopFade() {
    m_fadeTimer.stop();
    m_animationStep.stop();
    m_animationEnd.stop();
}

void FloatingColumnWindow::setAlpha(double alpha) {
    m_alpha = alpha;
    setWindowOpacity(alpha);
}

// Driven by the clock, so that a fade ends exactly at its time whatever the frame rate.
void FloatingColumnWindow::animateAlpha(double to, double duration, const QEasingCurve& curve) {
    m_animationStep.stop();
    m_animationEnd.stop();
    // Also keeps the division by `duration` below from meeting zero.
    if (duration <= 0) {
        setAlpha(to);
        return;
    }
    // Starting from the present opacity lets an interrupted fade turn round without a jump.
    const double from = m_alpha;
    const double start = m_services.clock.now();
    const QPointer<FloatingColumnWindow> self(this);
    m_animationStep =
        m_services.clock.schedule(frameInterval, true, 0, [self, from, to, start, duration, curve] {
            if (!self)
                return;
            // From 1 to 0.4, a curve value of 0.5 gives 0.7. The clamp holds a late step at the
            // end of the curve.
            const double progress = std::clamp((self->m_services.clock.now() - start) / duration, 0.0, 1.0);
            self->setAlpha(from + (to - from) * curve.valueForProgress(progress));
        });
    m_animationEnd = m_services.clock.schedule(duration, false, 0, [self, to] {
        if (!self)
            return;
        // The steps stop first, then the exact target is set, as the last step may have fallen
        // short of it. The emptied handle tells showFully() that nothing is running.
        self->m_animationStep.stop();
        self->m_animationEnd = TimerHandle();
        self->setAlpha(to);
    });
}

// Calls may nest: only the first records the size, and only the matching last endUserSizing()
// reports. Two begins and one end leave the count at 1 and send nothing.
void FloatingColumnWindow::beginUserSizing() {
    if (m_userSizing == 0)
        m_sizeBeforeUser = frame().size();
    ++m_userSizing;
}

void FloatingColumnWindow::endUserSizing() {
    // An end without a begin is ignored, so the count never goes below zero.
    if (m_userSizing <= 0)
        return;
    if (--m_userSizing > 0)
        return;
    const bool resized = !m_sizeBeforeUser || *m_sizeBeforeUser != frame().size();
    m_sizeBeforeUser.reset();
    emit didEndUserSizing(resized);
}

bool FloatingColumnWindow::event(QEvent* event) {
    // The menu keys come before the usual handling; a key that menuKey takes goes no further.
    if (event->type() == QEvent::KeyPress && m_services.menuKey &&
        m_services.menuKey(*static_cast<QKeyEvent*>(event), this)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void FloatingColumnWindow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_pointerInside = true;
    showFully();
}

void FloatingColumnWindow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_pointerInside = false;
    scheduleFade();
}

void FloatingColumnWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only a real change of the active state passes, so a repeated event does not restart the
    // delay.
    if (event->type() != QEvent::ActivationChange || isKey() == m_wasKey)
        return;
    m_wasKey = isKey();
    if (m_wasKey)
        showFully();
    else
        scheduleFade();
}

// A release that reaches the window counts as the end of a move, whether or not the position
// changed.
void FloatingColumnWindow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    moved();
}

// The card fills the window and the grip keeps to its bottom right corner.
void FloatingColumnWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_card->setGeometry(rect());
    m_grip->setGeometry(width() - ResizeGripView::side, height() - ResizeGripView::side, ResizeGripView::side,
                        ResizeGripView::side);
}

} // namespace brindlet
