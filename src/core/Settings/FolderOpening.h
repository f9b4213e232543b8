#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// Where a folder opens from the files column: in the column itself or in the file manager.
enum class FolderOpening { inColumn, inFileManager };

template <> struct SettingEnumCases<FolderOpening> {
    static constexpr const char* typeName = "FolderOpening";
    static constexpr std::array cases{
        std::pair{FolderOpening::inColumn, "inColumn"},
        // Stored as "inFinder" since the first settings files.
        std::pair{FolderOpening::inFileManager, "inFinder"},
    };
};

} // namespace brindlet
