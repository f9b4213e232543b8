/*
 * Chooses the source of screen information; the overload for launch options reduces them to a size
 * and a notch flag and leaves the choice to the other.
 */
#include "platform/Displays/Displays.h"

#include "platform/Displays/ScreenDisplays.h"
#include "platform/Displays/VirtualDisplays.h"

namespace brindlet {

std::unique_ptr<Displays> Displays::make(std::optional<QSizeF> virtualSize, bool notch) {
    if (virtualSize)
        return std::make_unique<VirtualDisplays>(DisplayInfo::makeVirtual(*virtualSize, notch));
    return std::make_unique<ScreenDisplays>();
}

std::unique_ptr<Displays> Displays::make(const LaunchOptions& options) {
    // Outside the test mode, virtual screen options are ignored.
    if (!options.testMode)
        return make(std::nullopt, false);
    return make(options.virtualScreenSize.value_or(QSizeF(1512, 982)), options.virtualScreenNotch);
}

} // namespace brindlet
