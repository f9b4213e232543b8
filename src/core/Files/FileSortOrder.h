/*
 * Holds the sort settings that FileSorting applies to a listing.
 */
#pragma once

#include "core/Files/FileSortKey.h"

namespace brindlet {

struct FileSortOrder {
    FileSortKey key = FileSortKey::name;
    // Turns only the key's comparison; folders and tie-breaks keep their direction.
    bool ascending = true;
    bool foldersOnTop = true;

    friend bool operator==(const FileSortOrder&, const FileSortOrder&) = default;
};

} // namespace brindlet
