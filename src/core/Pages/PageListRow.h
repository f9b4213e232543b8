#pragma once

#include "core/Pages/PageColumn.h"

#include <QString>
#include <optional>

namespace brindlet {

// One row of the pages list: a group's heading, or a page.
struct PageListRow {
    enum class Kind { heading, page };

    Kind kind = Kind::page;
    PageColumn column;             // the column the row belongs to, whole
    std::optional<PageEntry> page; // none for a heading
    bool grouped = false;          // a heading, or a page under one

    // Also the key of the row's measured height.
    QString id() const;
    bool inGroup() const { return kind == Kind::page && grouped; }
    bool startsColumn() const { return kind == Kind::heading || !grouped; }

    friend bool operator==(const PageListRow&, const PageListRow&) = default;
};

} // namespace brindlet
