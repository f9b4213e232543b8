#pragma once

#include <QStringView>

namespace brindlet {

// What MarkdownTable::splitRow and isDelimiterRow would say of a line, found without building the cell
// texts: the document asks it of every line that may be a table row.
struct PipeRowShape {
    qsizetype cells = 0;
    bool delimiter = false;

    static PipeRowShape of(QStringView line);
};

} // namespace brindlet
