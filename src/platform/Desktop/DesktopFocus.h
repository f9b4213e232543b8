#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>

class QWidget;

namespace brindlet {

// Another application's window, as the desktop reports the active one.
struct FrontWindow {
    quint64 window = 0; // the window-system id
    qint64 pid = 0;     // 0 when unknown

    friend bool operator==(const FrontWindow&, const FrontWindow&) = default;
};

// Which window has the keyboard, giving it to one of ours and handing it back. Best effort: the
// window manager decides. Main thread only.
class DesktopFocus {
public:
    virtual ~DesktopFocus() = default;

    // The active window of the desktop, when there is one and it is not this process's.
    virtual std::optional<FrontWindow> frontmostOther() const = 0;
    // This process has the active window (or the desktop cannot tell of any other).
    virtual bool ownProcessFrontmost() const = 0;
    // This application has keyboard focus in one of its windows.
    virtual bool applicationActive() const = 0;
    // The window has the keyboard as the window system sees it now. Qt's own idea can lag: on a
    // busy machine it may report a window just given the keyboard as inactive for a moment.
    virtual bool holdsKeyboard(const QWidget& window) const = 0;
    // Asks the desktop to activate the window; false when it no longer exists.
    virtual bool activate(const FrontWindow& window) = 0;
    // Lets go of the keyboard (the desktop then picks the window to get it).
    virtual void deactivate() = 0;
    // Raises one of this application's windows and asks for the keyboard for it. `userTime` is the
    // X server time of the user's action that asked for it (0 when unknown), which focus-stealing
    // prevention weighs against the user's last action in the window that has the keyboard.
    virtual void activateOwn(QWidget& window, quint32 userTime = 0) = 0;

    // The desktop's own: the X server's active window where there is one; elsewhere no other
    // window is known and only our own windows are activated.
    static std::unique_ptr<DesktopFocus> make();
};

} // namespace brindlet
