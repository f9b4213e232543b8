#pragma once

#include "app/Panel/PanelSurface.h"

#include <QWidget>
#include <functional>
#include <memory>

class QKeyEvent;

namespace brindlet {

class Clock;
class PanelContentView;
class PanelShadowWindow;
class WindowManager;

// The window of the panel that drops down from the top of the screen: frameless, above other
// windows, on every desktop and out of the task bar and window cycling, with its shadow band
// below it. The window grows downwards with the content's slide, so it needs no translucency.
// Main thread only.
class PanelWindow : public QWidget, public PanelSurface {
    Q_OBJECT

public:
    // `clock` times the loss of the keyboard; it outlives the window. `windowManager` keeps the
    // window and its shadow on every desktop.
    PanelWindow(Clock& clock, std::shared_ptr<WindowManager> windowManager);
    ~PanelWindow() override;

    PanelContentView& content() const { return *m_content; }
    PanelShadowWindow& shadow() const { return *m_shadow; }

    // Sees every key press in the panel first.
    class KeyHandler {
    public:
        virtual ~KeyHandler() = default;
        // True consumes the press.
        virtual bool keyDown(QKeyEvent& event) = 0;
    };

    // Set once by the owner, which outlives the window.
    void setKeyHandler(KeyHandler* handler) { m_keyHandler = handler; }

    // PanelSurface
    QWidget* window() override { return this; }
    void setFrame(const QRect& frame) override;
    QRect frame() const override { return m_frame; }
    void prepareHidden() override;
    void orderFront() override;
    void orderOut() override;
    bool isKey() const override;
    double keyResignedAt() const override { return m_keyResignedAt; }
    void announceFocus() override;
    void slide(bool shown, double duration, bool reduceMotion, std::function<void()> completion) override;
    void removeSlideAnimation() override;
    void layoutNow() override;
    void setNeedsLayout() override;
    void clearFocus() override;

signals:
    // Every change of the modifier keys while the panel has the keyboard.
    void modifiersChanged(Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the window and the shadow to the content's slide.
    void followContent();
    // A press in the panel raises it and asks for the keyboard.
    void makeKey();
    bool isOwnWidget(QObject* object) const;
    // After Qt built the native window again, while shown.
    void windowRebuilt();

    Clock& m_clock;
    KeyHandler* m_keyHandler = nullptr;
    std::shared_ptr<WindowManager> m_windowManager;
    PanelContentView* m_content;
    std::unique_ptr<PanelShadowWindow> m_shadow;
    QRect m_frame;
    double m_keyResignedAt;
};

} // namespace brindlet
