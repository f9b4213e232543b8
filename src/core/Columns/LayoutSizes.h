#pragma once

namespace brindlet {

// The least size of one card and the gap between neighbouring children of a split.
struct LayoutSizes {
    double minWidth = 0;
    double minHeight = 0;
    double spacing = 0;

    friend bool operator==(const LayoutSizes&, const LayoutSizes&) = default;
};

} // namespace brindlet
