#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// columns: one row of single cards; free: the user's own arrangement of each set of columns.
enum class LayoutMode { columns, free };

template <> struct SettingEnumCases<LayoutMode> {
    static constexpr const char* typeName = "LayoutMode";
    static constexpr std::array cases{
        std::pair{LayoutMode::columns, "columns"},
        std::pair{LayoutMode::free, "free"},
    };
};

} // namespace brindlet
