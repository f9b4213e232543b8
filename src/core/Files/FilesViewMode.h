#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// How the files column shows a folder.
enum class FilesViewMode { icons, list };

template <> struct SettingEnumCases<FilesViewMode> {
    static constexpr const char* typeName = "FilesViewMode";
    static constexpr std::array cases{
        std::pair{FilesViewMode::icons, "icons"},
        std::pair{FilesViewMode::list, "list"},
    };
};

} // namespace brindlet
