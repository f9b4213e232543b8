#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// The appearance: follow the system, or always light, or always dark. The first case is stored as
// "auto", a word C++ keeps for itself.
enum class ThemeChoice { automatic, light, dark };

template <> struct SettingEnumCases<ThemeChoice> {
    static constexpr const char* typeName = "ThemeChoice";
    static constexpr std::array cases{
        std::pair{ThemeChoice::automatic, "auto"},
        std::pair{ThemeChoice::light, "light"},
        std::pair{ThemeChoice::dark, "dark"},
    };
};

} // namespace brindlet
