#pragma once

#include "core/Markdown/TextEdit.h"

#include <QString>
#include <optional>

namespace brindlet {

// The stretch of whole lines around a selection that an editing command can look at: it runs out to the
// second blank line outside every code block on each side (that line included) or to the end of the
// text. Such a line ends every list, quote, table and drawing, so the lines inside get the same kinds
// as in the document of the whole text, and a command run on the stretch answers the same edit, shifted.
class EditingRegion {
public:
    static EditingRegion around(const QString& text, qsizetype from, qsizetype to);
    // The stretch around one line by its index in the whole text; none when there is no such line.
    static std::optional<EditingRegion> aroundLine(const QString& text, qsizetype lineIndex);

    qsizetype offset() const { return m_offset; }
    const QString& text() const { return m_text; }
    // Index, within the stretch, of the line asked for by aroundLine().
    qsizetype localLine() const { return m_localLine; }

    TextRange toLocal(TextRange range) const { return {range.location - m_offset, range.length}; }
    TextRange toGlobal(TextRange range) const { return {range.location + m_offset, range.length}; }
    TextEdit toGlobal(TextEdit edit) const {
        edit.range = toGlobal(edit.range);
        edit.selection = toGlobal(edit.selection);
        return edit;
    }
    std::optional<TextEdit> toGlobal(const std::optional<TextEdit>& edit) const {
        return edit ? std::optional<TextEdit>(toGlobal(*edit)) : std::nullopt;
    }

private:
    qsizetype m_offset = 0;
    QString m_text;
    qsizetype m_localLine = 0;
};

} // namespace brindlet
