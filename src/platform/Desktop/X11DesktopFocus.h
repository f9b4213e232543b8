#pragma once

#include "platform/Desktop/DesktopFocus.h"
#include "platform/Desktop/X11Windows.h"

namespace brindlet {

// The active window through _NET_ACTIVE_WINDOW. Activation is a request to the window
// manager, which may refuse it; there is no way to give up the keyboard without naming
// another window, so deactivate() leaves the choice to the window manager. Without an X11
// display no window is known, ours included, and only activateOwn() does anything.
class X11DesktopFocus : public DesktopFocus {
public:
    X11DesktopFocus() : m_windows(X11Windows::session()) {}

    std::optional<FrontWindow> frontmostOther() const override;
    bool ownProcessFrontmost() const override;
    bool applicationActive() const override;
    bool holdsKeyboard(const QWidget& window) const override;
    bool activate(const FrontWindow& window) override;
    void deactivate() override {}
    void activateOwn(QWidget& window, quint32 userTime = 0) override;

private:
    X11Windows m_windows;
};

} // namespace brindlet
