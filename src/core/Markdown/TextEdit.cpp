/*
 * Joins the text before the range, the replacement and the text after it into a new string.
 */
#include "core/Markdown/TextEdit.h"

namespace brindlet {

QString TextEdit::applied(const QString& text) const {
    const TextRange r = range.clamped(text.size());
    QString out;
    out.reserve(text.size() - r.length + replacement.size());
    out.append(QStringView(text).first(r.location));
    out.append(replacement);
    out.append(QStringView(text).sliced(r.end()));
    return out;
}

} // namespace brindlet
