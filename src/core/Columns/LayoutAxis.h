#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// row: children side by side, the first at the minimum x; stack: one above the other, the first
// at the minimum y of the layout rectangle.
enum class LayoutAxis { row, stack };

template <> struct SettingEnumCases<LayoutAxis> {
    static constexpr const char* typeName = "LayoutAxis";
    static constexpr std::array cases{
        std::pair{LayoutAxis::row, "row"},
        std::pair{LayoutAxis::stack, "stack"},
    };
};

} // namespace brindlet
