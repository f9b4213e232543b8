/*
 * Names the four sides a column can be placed along and pairs each with its string; a new side
 * needs its own pair in cases.
 */
#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

enum class LayoutEdge { left, right, top, bottom };

template <> struct SettingEnumCases<LayoutEdge> {
    static constexpr const char* typeName = "LayoutEdge";
    static constexpr std::array cases{
        std::pair{LayoutEdge::left, "left"},
        std::pair{LayoutEdge::right, "right"},
        std::pair{LayoutEdge::top, "top"},
        std::pair{LayoutEdge::bottom, "bottom"},
    };
};

} // namespace brindlet
