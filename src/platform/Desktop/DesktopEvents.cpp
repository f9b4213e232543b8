/*
 * Picks the X11 implementation; callers get null when its session is invalid.
 */
#include "platform/Desktop/DesktopEvents.h"

#include "platform/Desktop/X11DesktopEvents.h"

namespace brindlet {

std::unique_ptr<DesktopEvents> DesktopEvents::make() {
    return X11DesktopEvents::make();
}

} // namespace brindlet
