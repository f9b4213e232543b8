#pragma once

#include "core/Markdown/InlineSpan.h"

#include <QList>
#include <QStringView>

namespace brindlet {

// Finds code spans, links and emphasis in a stretch of text. Every search is bounded, so a call costs
// at most about `reach` steps per delimiter and never looks beyond `longest` units.
namespace InlineMarkdown {

inline constexpr qsizetype reach = 1000;
inline constexpr qsizetype longest = 20000;

// Spans in the range, sorted by location. A range reaching outside the text is first cut to it.
QList<InlineSpan> spans(QStringView text, TextRange range);
QList<InlineSpan> spans(QStringView text);

} // namespace InlineMarkdown

} // namespace brindlet
