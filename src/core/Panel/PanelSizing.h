#pragma once

#include <QtGlobal>

namespace brindlet {

// The panel's height rules, in points. availableHeight is the display's height below its top band.
namespace PanelSizing {
inline constexpr double minimumHeight = 360;
inline constexpr double bottomMargin = 48;
inline constexpr double defaultFraction = 0.5;
inline constexpr double defaultLowest = 360;
inline constexpr double defaultHighest = 780;

double maximumHeight(double availableHeight);
// The height of a panel without a stored height.
double defaultHeight(double availableHeight);
// A stored height of 0 or less means none was chosen. The lower bound wins over the upper one
// on displays too small for both.
double height(qint64 stored, double availableHeight);
} // namespace PanelSizing

} // namespace brindlet
