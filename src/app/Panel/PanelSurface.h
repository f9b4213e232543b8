#pragma once

#include <QRect>
#include <functional>

class QWidget;

namespace brindlet {

// What the panel controller needs of the panel window, its shadow band and its content view.
// The real one is the panel window; tests use an in-memory one. Frames are in Qt's global
// coordinates (the controller converts from the application's screen coordinates).
// Main thread only.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;

    // The top-level panel window: focus and hold checks look at it. May be null in tests.
    virtual QWidget* window() = 0;

    // Places the window at the frame and redraws it at once; the shadow band goes right under it.
    virtual void setFrame(const QRect& frame) = 0;
    virtual QRect frame() const = 0;

    // Before a fresh opening: the content sits hidden (above the top edge, or transparent) so
    // the slide starts from there.
    virtual void prepareHidden() = 0;
    // Shows the window (and the shadow band right below it) in front without activating it.
    virtual void orderFront() = 0;
    // Hides the window and the shadow band, stopping any shadow animation.
    virtual void orderOut() = 0;
    virtual bool isKey() const = 0;
    // Clock time at which the window last lost the keyboard; minus infinity when never.
    virtual double keyResignedAt() const = 0;
    // Tells assistive technologies that the focused window changed.
    virtual void announceFocus() = 0;

    // Slides the content in (`shown`) or out over `duration` seconds from where it is now,
    // or fades it under reduced motion; the shadow band follows the content. `completion`
    // runs once on the main thread when the motion ends, and never after
    // removeSlideAnimation() or a newer slide.
    virtual void slide(bool shown, double duration, bool reduceMotion, std::function<void()> completion) = 0;
    // Stops any slide where it is and drops its completion.
    virtual void removeSlideAnimation() = 0;

    // Lays the content tree out now (prewarm) / at the next chance.
    virtual void layoutNow() = 0;
    virtual void setNeedsLayout() = 0;
    // Takes the keyboard focus off the focused widget, which ends text editing.
    virtual void clearFocus() = 0;

    // Hooks the window calls; set by the panel controller.
    std::function<void()> onEscape;
};

} // namespace brindlet
