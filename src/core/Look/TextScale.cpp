/*
 * Rounds scaled text sizes and finds the factor between two scales.
 */
#include "core/Look/TextScale.h"

#include <cmath>

namespace brindlet::TextScale {

double points(double designSize, double scale) {
    return std::round(designSize * scale);
}

double halfPoints(double designSize, double scale) {
    // Doubling before rounding makes the half point the unit: 13 at 1.1 doubles to 28.6, rounds to
    // 29 and gives 14.5.
    return std::round(designSize * scale * 2) / 2;
}

std::optional<double> rescaleRatio(double oldScale, double newScale) {
    // Written as a negation so that NaN is refused too.
    if (!(oldScale > 0) || oldScale == newScale)
        return std::nullopt;
    return newScale / oldScale;
}

} // namespace brindlet::TextScale
