#pragma once

#include "core/Markdown/LineKind.h"
#include "core/Markdown/TextRange.h"

namespace brindlet {

struct MarkdownLine {
    TextRange range; // terminator excluded
    LineKind kind;
    TextRange markerRange; // indentation plus marker; empty at the line's start when there is none
    TextRange contentRange;

    int level() const { return kind.isList() ? kind.level : 0; }

    bool operator==(const MarkdownLine&) const = default;
};

} // namespace brindlet
