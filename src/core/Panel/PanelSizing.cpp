/*
 * Derives panel heights by clamping against the display's room.
 */
#include "core/Panel/PanelSizing.h"

#include <algorithm>

namespace brindlet {

double PanelSizing::maximumHeight(double availableHeight) {
    // With 400 available, 352 is raised to 360, so the ceiling never drops below the minimum.
    return std::max(availableHeight - bottomMargin, minimumHeight);
}

double PanelSizing::defaultHeight(double availableHeight) {
    // 1000 available gives 500; 600 gives 360 instead of 300; 2000 gives 780 instead of 1000.
    const double share = std::min(std::max(defaultFraction * availableHeight, defaultLowest), defaultHighest);
    return std::min(share, maximumHeight(availableHeight));
}

double PanelSizing::height(qint64 stored, double availableHeight) {
    if (stored <= 0)
        return defaultHeight(availableHeight);
    return std::min(std::max(double(stored), minimumHeight), maximumHeight(availableHeight));
}

} // namespace brindlet
