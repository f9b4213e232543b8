/*
 * Turns a window level into a stacking number, window flags and widget attributes; apply() takes
 * its flags from flags(), while value() stands apart from both.
 */
#include "app/Look/WindowLevels.h"

#include <QWidget>

namespace brindlet::WindowLevels {

int value(WindowLevel level) {
    switch (level) {
    case WindowLevel::shadow:
        return 5;
    case WindowLevel::panel:
        return 6;
    case WindowLevel::floating:
        return 7;
    case WindowLevel::dropSensor:
        return 26;
    }
    return 0;
}

Qt::WindowFlags flags(WindowLevel level) {
    const Qt::WindowFlags base =
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    switch (level) {
    case WindowLevel::shadow:
        return base | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    case WindowLevel::panel:
    case WindowLevel::floating:
        return base;
    case WindowLevel::dropSensor:
        // Unmanaged, so that it may lie over the desktop's top bar and nothing moves it.
        return base | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
    }
    return base;
}

void apply(QWidget& window, WindowLevel level) {
    // Changing the flags hides a window that is already visible, so apply the level before showing
    // it, or show it again afterwards.
    window.setWindowFlags(flags(level));
    const bool passive = level == WindowLevel::shadow || level == WindowLevel::dropSensor;
    // A floating window is the one level that may be activated by being shown. The panel is not,
    // yet its flags still let it take the focus later.
    window.setAttribute(Qt::WA_ShowWithoutActivating, passive || level == WindowLevel::panel);
    window.setAttribute(Qt::WA_TransparentForMouseEvents, level == WindowLevel::shadow);
}

} // namespace brindlet::WindowLevels
