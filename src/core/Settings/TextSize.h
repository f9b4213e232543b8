#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// The size of the text in the system's windows.
enum class TextSize { standard, large, larger };

template <> struct SettingEnumCases<TextSize> {
    static constexpr const char* typeName = "TextSize";
    static constexpr std::array cases{
        std::pair{TextSize::standard, "standard"},
        std::pair{TextSize::large, "large"},
        std::pair{TextSize::larger, "larger"},
    };
};

// The factor by which the system's text sizes are multiplied.
constexpr double scale(TextSize size) {
    switch (size) {
    case TextSize::standard:
        return 1.0;
    case TextSize::large:
        return 1.15;
    case TextSize::larger:
        return 1.3;
    }
    return 1.0;
}

} // namespace brindlet
