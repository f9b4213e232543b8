#pragma once

#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/TableRow.h"

#include <optional>

namespace brindlet {

// Maps the lines of a table block to the ranges of their separators, cells and padding.
namespace TableLayout {

struct CellIndex {
    qsizetype row = 0; // index into the rows given, border and delimiter rows included
    qsizetype column = 0;
    bool operator==(const CellIndex&) const = default;
};

// One row per line of the block; empty when the block is no table.
QList<TableRow> rows(const MarkdownBlock& block, const MarkdownDocument& document);
// The cell of a header or body row that holds a position (both ends of a row included).
std::optional<CellIndex> cell(qsizetype position, const QList<TableRow>& rows);
bool isBorder(QStringView line);

} // namespace TableLayout

} // namespace brindlet
