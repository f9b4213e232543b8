#pragma once

#include "core/Markdown/InlineKind.h"
#include "core/Markdown/TextRange.h"

#include <QList>

namespace brindlet {

// One inline mark of Markdown text, with absolute ranges.
struct InlineSpan {
    InlineKind kind;
    TextRange range;        // marks included
    TextRange contentRange; // the text the markup applies to
    QList<TextRange> marks; // the markup characters, in text order

    bool operator==(const InlineSpan&) const = default;
};

} // namespace brindlet
