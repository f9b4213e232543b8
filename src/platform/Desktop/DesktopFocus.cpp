/*
 * Binds the focus interface to a new X11 object for each call.
 */
#include "platform/Desktop/DesktopFocus.h"

#include "platform/Desktop/X11DesktopFocus.h"

namespace brindlet {

std::unique_ptr<DesktopFocus> DesktopFocus::make() {
    return std::make_unique<X11DesktopFocus>();
}

} // namespace brindlet
