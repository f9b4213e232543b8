#pragma once

#include "core/Columns/ColumnID.h"

#include <QString>

namespace brindlet {

// The texts by which the interface presents a tool: title, symbol name and sidebar tooltip.
struct ColumnInfo {
    QString title;
    QString symbol;
    QString tooltip;

    // Built-in tools by exact identifier; any other identifier is its own title, drawn as a globe.
    static ColumnInfo of(const ColumnID& column);
};

} // namespace brindlet
