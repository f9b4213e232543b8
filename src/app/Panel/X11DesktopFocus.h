#pragma once

#include "app/Panel/DesktopFocus.h"
#include "app/Panel/X11Windows.h"

#include <memory>

namespace brindlet {

// The active window through _NET_ACTIVE_WINDOW. Activation is a request to the window
// manager, which may refuse it; there is no way to give up the keyboard without naming
// another window, so deactivate() leaves the choice to the window manager.
class X11DesktopFocus : public DesktopFocus {
public:
    // Nothing outside an X11 session.
    static std::unique_ptr<X11DesktopFocus> make();

    std::optional<FrontWindow> frontmostOther() const override;
    bool ownProcessFrontmost() const override;
    bool applicationActive() const override;
    bool activate(const FrontWindow& window) override;
    void deactivate() override {}

private:
    explicit X11DesktopFocus(X11Windows windows) : m_windows(windows) {}

    X11Windows m_windows;
};

} // namespace brindlet
