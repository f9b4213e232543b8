#pragma once

#include <optional>

namespace brindlet {

// The formatting at the note editor's caret, shown by the formatting bar.
struct NoteFormatting {
    enum class ParagraphKind { title, heading, subheading, body };
    enum class ListKind { bulleted, numbered, checklist };

    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool code = false;
    bool link = false;
    ParagraphKind paragraph = ParagraphKind::body;
    std::optional<ListKind> list;
    bool quote = false;
    bool codeBlock = false;
    bool table = false;

    bool operator==(const NoteFormatting&) const = default;
};

} // namespace brindlet
