/*
 * Chooses the implementation once, at creation: the X11 one for a valid session, otherwise an
 * in-memory one that reports no application until one is set.
 */
#include "platform/Apps/FrontApplication.h"

#include "platform/Apps/InMemoryFrontApplication.h"
#include "platform/Apps/X11FrontApplication.h"

namespace brindlet {

std::unique_ptr<FrontApplication> FrontApplication::make(std::shared_ptr<const ApplicationIndex> index) {
    const X11Windows windows = X11Windows::session();
    if (windows.isValid())
        return std::make_unique<X11FrontApplication>(windows, std::move(index));
    return std::make_unique<InMemoryFrontApplication>();
}

} // namespace brindlet
