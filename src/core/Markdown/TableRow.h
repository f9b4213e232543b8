#pragma once

#include "core/Markdown/TextRange.h"

#include <QList>

namespace brindlet {

// Where the parts of one line of a table lie, in absolute ranges of the document's text.
struct TableRow {
    enum class Kind { header, body, delimiter, border };

    Kind kind = Kind::body;
    TextRange range;
    QList<TextRange> separators; // one unit each
    QList<TextRange> cells;      // the text without the white space around it
    QList<TextRange> padding;    // white space and text outside the outer separators

    bool isContent() const { return kind == Kind::header || kind == Kind::body; }

    bool operator==(const TableRow&) const = default;
};

} // namespace brindlet
