#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// A modifier key of the keyboard (a profile's scroll key). On Linux command is Ctrl, option is Alt
// and control is Meta (Super).
enum class EdgeModifier { control, option, command, shift };

template <> struct SettingEnumCases<EdgeModifier> {
    static constexpr const char* typeName = "EdgeModifier";
    static constexpr std::array cases{
        std::pair{EdgeModifier::control, "control"},
        std::pair{EdgeModifier::option, "option"},
        std::pair{EdgeModifier::command, "command"},
        std::pair{EdgeModifier::shift, "shift"},
    };
};

} // namespace brindlet
