#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>

namespace brindlet {

// What the panel's windows ask of the desktop's window manager (the EWMH hints). Windows are
// named by their window-system id (QWidget::winId()). Main thread only.
class WindowManager {
public:
    virtual ~WindowManager() = default;

    // Before a window is shown: on every desktop, sticky, kept out of the task bar, pager and
    // window cycling. Window managers drop these states when a window is hidden, so this is
    // called before each showing.
    virtual void prepareSticky(quint64 window) = 0;
    // After a window is shown: the same asked of the window manager, which owns the states of a
    // managed window.
    virtual void requestSticky(quint64 window) = 0;
    // Puts an ordinary window on the desktop the user is on now, whether it is shown or about to be;
    // says which, when the window manager has desktops.
    virtual std::optional<quint32> moveToCurrentDesktop(quint64 window) = 0;
    // The user asked for an ordinary, shown window while on `askedOn`: on the desktop they are on,
    // no longer minimised, in front and active. Window managers un-minimise a window only on the
    // current desktop and give the keyboard away only on the user's word, which this request
    // carries. If the user has gone to another desktop since they asked, nothing: the window
    // waits where they asked for it rather than following them there or taking them back.
    virtual void present(quint64 window, std::optional<quint32> askedOn) = 0;
    // Stacks `window` directly below `sibling`.
    virtual void stackBelow(quint64 window, quint64 sibling) = 0;
    // Keeps a shown `window` above `owner`, the window it belongs to, also when `owner` is raised
    // (a click into it): the window manager stacks a window over the one it is transient for.
    virtual void keepAbove(quint64 window, quint64 owner) = 0;
    // Translucent windows blend with what is below them: true unless the X server runs without
    // a compositing manager.
    virtual bool blendsTranslucency() const = 0;

    // The X server's window manager; off X11 one that asks nothing and blends.
    static std::shared_ptr<WindowManager> make();
};

} // namespace brindlet
