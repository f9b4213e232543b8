#pragma once

#include "core/Files/FileSortKey.h"
#include "core/Files/FilesViewMode.h"
#include "core/JSONValue.h"

#include <optional>

namespace brindlet {

// The view settings of one folder tab. Values are kept as given; the reader checks them.
struct FilesView {
    static constexpr int minimumIconSize = 32;
    static constexpr int maximumIconSize = 128;

    FilesViewMode mode = FilesViewMode::icons;
    int iconSize = 64;
    FileSortKey sortKey = FileSortKey::name;
    bool ascending = true;

    // {"mode", "iconSize", "sortKey", "ascending"}.
    JSONValue json() const;
    // Nothing unless every member is present and valid; other members are ignored.
    static std::optional<FilesView> fromJson(const JSONValue& value);

    friend bool operator==(const FilesView&, const FilesView&) = default;
};

} // namespace brindlet
