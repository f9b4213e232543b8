#include "platform/Headless/WindowChoice.h"

#include "platform/Headless/Headless.h"

namespace brindlet::WindowChoice {

Qt::WindowFlags staying(Qt::WindowFlags flags) {
    // On X11 the one that would move it is the window manager, so a headless staying window
    // bypasses it.
    return Headless::isOn() ? flags | Qt::BypassWindowManagerHint : flags;
}

bool layered() {
    return !Headless::isOn();
}

bool systemDrags() {
    return !Headless::isOn();
}

} // namespace brindlet::WindowChoice
