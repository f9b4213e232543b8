#pragma once

#include "app/Look/Theme.h"

namespace brindlet {

// Design sizes are pixels at the desktop's standard 96 dpi, like every length of the views; fonts
// take them as points (× 0.75), so that a desktop's own font dpi still applies to text.

// The point size of a design size at a text scale.
inline double fontPoints(double designSize, double scale) {
    return designSize * scale * 0.75;
}

// The point size of a design size at the current text scale.
inline double fontPoints(double designSize) {
    return fontPoints(designSize, Theme::textScale());
}

} // namespace brindlet
