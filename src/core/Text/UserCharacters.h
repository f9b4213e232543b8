#pragma once

#include <QString>

namespace brindlet {

// Texts measured in characters as the user sees them (grapheme clusters), the unit of every
// length limit on names and identifiers in stored values.
namespace UserCharacters {

qsizetype count(const QString& text);
// Stops counting once the text is known to be longer than limit.
bool fits(const QString& text, qsizetype limit);
// The first n characters.
QString prefix(const QString& text, qsizetype n);

} // namespace UserCharacters

} // namespace brindlet
