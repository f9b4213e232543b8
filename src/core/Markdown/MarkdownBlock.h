#pragma once

#include "core/Markdown/TextRange.h"

#include <QString>

class QDebug;

namespace brindlet {

// A run of lines that belong together: a fenced code block, a table or a box drawing.
struct MarkdownBlock {
    struct Kind {
        enum class Type { code, table, diagram };
        Type type = Type::code;
        QString language;      // code blocks: the info text of the opening fence
        bool boxDrawn = false; // tables

        static Kind code(const QString& language) { return {Type::code, language, false}; }
        static Kind table(bool boxDrawn) { return {Type::table, {}, boxDrawn}; }
        static Kind diagram() { return {Type::diagram, {}, false}; }

        bool operator==(const Kind&) const = default;
    };

    // Closed range of line indices.
    struct Lines {
        qsizetype first = 0;
        qsizetype last = 0;
        bool contains(qsizetype index) const { return index >= first && index <= last; }
        bool operator==(const Lines&) const = default;
    };

    Kind kind;
    Lines lines;
    TextRange range; // first line's start to last line's end

    bool operator==(const MarkdownBlock&) const = default;
};

QDebug operator<<(QDebug debug, const MarkdownBlock::Kind& kind);
QDebug operator<<(QDebug debug, const MarkdownBlock::Lines& lines);
QDebug operator<<(QDebug debug, const MarkdownBlock& block);

} // namespace brindlet
