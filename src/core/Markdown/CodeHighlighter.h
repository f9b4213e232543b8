#pragma once

#include "core/Markdown/TextRange.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace brindlet {

// Colours the text of a fenced code block by a light scan: keywords, strings, numbers, comments,
// type names and markup tags.
namespace CodeHighlighter {

enum class Token { keyword, string, number, comment, type, tag };

struct Highlight {
    TextRange range;
    Token token = Token::keyword;
    bool operator==(const Highlight&) const = default;
};

// Lower-case language name → its keywords.
const QHash<QString, QSet<QString>>& keywords();

// In text order, never overlapping. The language is the first word of the fence's info text.
QList<Highlight> highlights(QStringView code, QStringView language);

} // namespace CodeHighlighter

} // namespace brindlet
