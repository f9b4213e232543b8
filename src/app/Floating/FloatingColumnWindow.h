#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Timers/TimerHandle.h"

#include <QEasingCurve>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace brindlet {

class Clock;
class ColumnCardView;
class Displays;
class ResizeGripView;
class SettingsStore;
class WindowManager;

// A column's window of its own: frameless, resizable by its corner grip, above ordinary windows.
// It fades while neither key nor under the pointer, and tells its owner when the user moved or
// resized it. Frames are in the application's screen coordinates (y upwards); the displays
// service converts. Object name "floating.<column>". Main thread only.
class FloatingColumnWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr double fadeDelay = 4.0;    // seconds
    static constexpr double fadeDuration = 2.0; // seconds
    static constexpr double showDuration = 0.2; // seconds

    struct Services {
        SettingsStore& settings; // "floating.fade", "floating.fade.opacity"
        Clock& clock;
        const Displays& displays;
        // How long showFully() takes, in seconds; 0 shows at once.
        double fadeInDuration = showDuration;
        // The main menu's panel shortcuts; true when it used the key.
        std::function<bool(const QKeyEvent&, QWidget*)> menuKey = {};
        // On every desktop like the panel; none: the window is left to the window manager.
        std::shared_ptr<WindowManager> windowManager = {};
    };

    // Takes the card as a child.
    FloatingColumnWindow(ColumnCardView* card, Services services, const QRectF& frame, const QSizeF& minimum);
    ~FloatingColumnWindow() override;

    ColumnCardView* card() const { return m_card; }
    ResizeGripView* grip() const { return m_grip; }

    // Shows it without taking the keyboard, on every desktop.
    void orderFront();

    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QSizeF minimumFrameSize() const { return m_minimum; }
    void setMinimumFrameSize(const QSizeF& size);

    // After the user moved or resized the window: tells the owner, which saves the frame.
    void moved();

    // (Re)starts the wait before fading.
    void scheduleFade();
    // Ends any fade and returns to full opacity.
    void showFully();
    // Stops a pending or running fade where it is.
    void stopFade();
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isPointerInside() const { return m_pointerInside; }
    bool isKey() const;

    // Sizing by the user may nest; the last end reports whether the size changed.
    void beginUserSizing();
    void endUserSizing();
    int userSizing() const { return m_userSizing; }

signals:
    // "FloatingColumnWindow.didEndUserSizing": resized is false when the size ended where it began.
    void didEndUserSizing(bool resized);
    void movedByUser();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void animateAlpha(double to, double duration, const QEasingCurve& curve);
    void fadeTimerFired();

    ColumnCardView* m_card;
    ResizeGripView* m_grip;
    Services m_services;
    QSizeF m_minimum;
    TimerHandle m_fadeTimer;
    TimerHandle m_animationStep;
    TimerHandle m_animationEnd;
    double m_alpha = 1;
    bool m_pointerInside = false;
    bool m_wasKey = false;
    int m_userSizing = 0;
    std::optional<QSizeF> m_sizeBeforeUser;
};

} // namespace brindlet
