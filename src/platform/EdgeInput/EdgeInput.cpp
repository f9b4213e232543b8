#include "platform/EdgeInput/EdgeInput.h"

#include "platform/EdgeInput/X11EdgeInput.h"

namespace brindlet {

std::unique_ptr<EdgeInput> EdgeInput::make() {
    return std::make_unique<X11EdgeInput>();
}

} // namespace brindlet
