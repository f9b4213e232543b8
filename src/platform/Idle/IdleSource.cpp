/*
 * Chooses the idle source once, falling back to this application's own input when the X11 one
 * cannot be made.
 */
#include "platform/Idle/IdleSource.h"

#include "platform/Idle/OwnInputIdleSource.h"
#include "platform/Idle/X11IdleSource.h"

namespace brindlet {

std::unique_ptr<IdleSource> IdleSource::make(Clock& clock) {
    if (auto x11 = X11IdleSource::make())
        return x11;
    return std::make_unique<OwnInputIdleSource>(clock);
}

} // namespace brindlet
