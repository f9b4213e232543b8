/*
 * Lists what a clip can hold and pairs each kind with its text in `cases`; a kind added to the
 * enum needs a pair there as well.
 */
#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// What a clip holds.
enum class ClipKind { text, richText, link, image, color, files };

template <> struct SettingEnumCases<ClipKind> {
    static constexpr const char* typeName = "ClipKind";
    static constexpr std::array cases{
        std::pair{ClipKind::text, "text"},   std::pair{ClipKind::richText, "richText"},
        std::pair{ClipKind::link, "link"},   std::pair{ClipKind::image, "image"},
        std::pair{ClipKind::color, "color"}, std::pair{ClipKind::files, "files"},
    };
};

} // namespace brindlet
