#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// Where a folder opens from the files column: in the column itself or in the file manager.
enum class FolderOpening { inColumn, inFinder };

template <> struct SettingEnumCases<FolderOpening> {
    static constexpr const char* typeName = "FolderOpening";
    static constexpr std::array cases{
        std::pair{FolderOpening::inColumn, "inColumn"},
        std::pair{FolderOpening::inFinder, "inFinder"},
    };
};

} // namespace brindlet
