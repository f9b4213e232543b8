#pragma once

#include <QStringView>

namespace brindlet {

// What MarkdownTable::splitRow and isDelimiterRow would say of a line, found without building the cell
// texts: the document asks it of every line that may be a table row.
struct PipeRowShape {
    qsizetype cells = 0;
    bool delimiter = false;

    static PipeRowShape of(QStringView line);

    // Walks a pipe-table line cell by cell, as every reader of pipe tables does: a backslash before "|"
    // makes that "|" text and goes (any other backslash stays), and a "|" outside backticks ends a cell.
    // `add` gets each unit of the current cell, `close` the index of each "|" that ends one; the last cell is
    // left open. Returns whether the line holds any "|".
    template <typename Add, typename Close> static bool scan(QStringView line, Add&& add, Close&& close) {
        bool escaped = false;
        bool inCode = false;
        bool anyPipe = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line[i].unicode();
            if (escaped) {
                if (c == u'|')
                    anyPipe = true;
                else
                    add(u'\\');
                add(c);
                escaped = false;
            } else if (c == u'\\') {
                escaped = true;
            } else if (c == u'`') {
                inCode = !inCode;
                add(c);
            } else if (c == u'|') {
                anyPipe = true;
                if (inCode)
                    add(c);
                else
                    close(i);
            } else {
                add(c);
            }
        }
        if (escaped)
            add(u'\\');
        return anyPipe;
    }
};

} // namespace brindlet
