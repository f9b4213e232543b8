#pragma once

#include <optional>

namespace brindlet {

// Sizes that follow the user's text size.
namespace TextScale {

// A design size at a scale, rounded to a whole point, halves away from zero.
double points(double designSize, double scale);
// The same, rounded to a half point.
double halfPoints(double designSize, double scale);

// The factor that takes text drawn at `oldScale` to `newScale`; nothing when there is nothing to
// do (an old scale of zero or less, or no change).
std::optional<double> rescaleRatio(double oldScale, double newScale);

} // namespace TextScale

} // namespace brindlet
