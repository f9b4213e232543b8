/*
 * Supplies the X11 window manager, shared by whoever keeps the returned pointer.
 */
#include "platform/Desktop/WindowManager.h"

#include "platform/Desktop/X11WindowManager.h"

namespace brindlet {

std::shared_ptr<WindowManager> WindowManager::make() {
    return std::make_shared<X11WindowManager>();
}

} // namespace brindlet
