#include "Idle/IdleSource.h"

#include "Idle/OwnInputIdleSource.h"
#include "Idle/X11IdleSource.h"

namespace brindlet {

std::unique_ptr<IdleSource> IdleSource::make(Clock& clock) {
    if (auto x11 = X11IdleSource::make())
        return x11;
    return std::make_unique<OwnInputIdleSource>(clock);
}

} // namespace brindlet
