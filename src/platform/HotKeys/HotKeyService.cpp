#include "platform/HotKeys/HotKeyService.h"

#include "platform/HotKeys/X11HotKeyService.h"

namespace brindlet {

std::unique_ptr<HotKeyService> HotKeyService::make() {
    return std::make_unique<X11HotKeyService>();
}

} // namespace brindlet
