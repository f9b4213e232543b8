#pragma once

#include "core/Markdown/TextRange.h"

#include <QString>

namespace brindlet {

// The one replacement that carries out an editing command, and the selection that follows it.
struct TextEdit {
    TextRange range; // in the current text
    QString replacement;
    TextRange selection; // in the new text

    // The text with `range` replaced; a range reaching outside the text is first cut to it.
    QString applied(const QString& text) const;

    bool operator==(const TextEdit&) const = default;
};

} // namespace brindlet
