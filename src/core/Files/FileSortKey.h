/*
 * Names the keys a listing can be sorted by and pairs each with a text form.
 */
#pragma once

#include "core/Values/SettingEnum.h"

#include <QString>

namespace brindlet {

// A new key also needs a pair below, a title and a case in FileSorting's comparisons; without the
// last it compares as equal and the name decides.
enum class FileSortKey { name, kind, dateModified, dateAdded, size };

template <> struct SettingEnumCases<FileSortKey> {
    static constexpr const char* typeName = "FileSortKey";
    static constexpr std::array cases{
        std::pair{FileSortKey::name, "name"},
        std::pair{FileSortKey::kind, "kind"},
        std::pair{FileSortKey::dateModified, "dateModified"},
        std::pair{FileSortKey::dateAdded, "dateAdded"},
        std::pair{FileSortKey::size, "size"},
    };
};

// The sort menu's localized title.
QString title(FileSortKey key);

} // namespace brindlet
