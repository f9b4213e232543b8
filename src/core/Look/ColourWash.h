/*
 * Names the panel's tints and gives each one its text form, so that code working on
 * SettingEnumCases can pair a value with its string.
 */
#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// The colour that tints the panel; `none` is no tint.
enum class ColourWash { blue, lilac, mint, peach, butter, rose, none };

template <> struct SettingEnumCases<ColourWash> {
    static constexpr const char* typeName = "ColourWash";
    // A new enumerator needs its own pair here to have a text form.
    static constexpr std::array cases{
        std::pair{ColourWash::blue, "blue"},     std::pair{ColourWash::lilac, "lilac"},
        std::pair{ColourWash::mint, "mint"},     std::pair{ColourWash::peach, "peach"},
        std::pair{ColourWash::butter, "butter"}, std::pair{ColourWash::rose, "rose"},
        std::pair{ColourWash::none, "none"},
    };
};

} // namespace brindlet
