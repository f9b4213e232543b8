#pragma once

#include "core/Markdown/InlineToggle.h"
#include "core/Markdown/ListStyle.h"
#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/ParagraphStyle.h"
#include "core/Markdown/TextEdit.h"

#include <functional>
#include <optional>

namespace brindlet {

// The editing commands of the note editor: pure functions of (text, selection) that answer one
// TextEdit, or none where the caller keeps its own default. A selection reaching outside the text is
// first cut to it. Each command analyses only the stretch of lines around the selection that can bear
// on it (bounded by blank lines outside code blocks), so its cost does not grow with the note.
class MarkdownEditing {
public:
    static std::optional<TextEdit> newline(const QString& text, TextRange selection);
    static TextEdit newLineBelow(const QString& text, TextRange selection);
    static std::optional<TextEdit> indent(const QString& text, TextRange selection, bool outdent);
    static std::optional<TextEdit> moveLines(const QString& text, TextRange selection, bool up);
    static TextEdit duplicateLines(const QString& text, TextRange selection);
    static TextEdit deleteLines(const QString& text, TextRange selection);

    static TextEdit toggleInline(InlineToggle toggle, const QString& text, TextRange selection);
    static TextEdit insertLink(const QString& text, TextRange selection);
    static std::optional<TextEdit> makeLink(const QString& text, TextRange selection, const QString& address);
    static TextEdit setParagraphStyle(ParagraphStyle style, const QString& text, TextRange selection);
    static TextEdit toggleList(ListStyle style, const QString& text, TextRange selection);
    static TextEdit toggleQuote(const QString& text, TextRange selection);
    static TextEdit toggleCodeBlock(const QString& text, TextRange selection);
    static TextEdit insertTable(const QString& text, TextRange selection);

    struct SortedTasks {
        TextEdit edit;
        TextRange movedLine; // the entry of the given line, in the new text
        bool operator==(const SortedTasks&) const = default;
    };
    // Moves ticked tasks below the open ones of the list around a line; none when nothing moves.
    static std::optional<SortedTasks> sortTicked(const QString& text, qsizetype lineIndex);

    // The selection the commands work on: cut to the text, and an end that falls between the CR
    // and the LF of a line break moved before the break.
    static TextRange selectionWithin(const QString& text, TextRange selection);

    // The same commands over the text taken whole, for a selection given by selectionWithin(): the
    // commands above run these on the stretch of lines around the selection and shift the answer.
    static std::optional<TextEdit> newlineIn(const QString& text, TextRange selection);
    static TextEdit newLineBelowIn(const QString& text, TextRange selection);
    static std::optional<TextEdit> indentIn(const QString& text, TextRange selection, bool outdent);
    static std::optional<TextEdit> moveLinesIn(const QString& text, TextRange selection, bool up);
    static TextEdit duplicateLinesIn(const QString& text, TextRange selection);
    static TextEdit deleteLinesIn(const QString& text, TextRange selection);
    static TextEdit toggleInlineIn(InlineToggle toggle, const QString& text, TextRange selection);
    static std::optional<TextEdit> makeLinkIn(const QString& text, TextRange selection,
                                              const QString& address);
    static TextEdit setParagraphStyleIn(ParagraphStyle style, const QString& text, TextRange selection);
    static TextEdit toggleListIn(ListStyle style, const QString& text, TextRange selection);
    static TextEdit toggleQuoteIn(const QString& text, TextRange selection);
    static TextEdit toggleCodeBlockIn(const QString& text, TextRange selection);
    static TextEdit insertTableIn(const QString& text, TextRange selection);
    static std::optional<SortedTasks> sortTickedIn(const QString& text, qsizetype lineIndex);

private:
    struct LineSpan {
        qsizetype first = 0;
        qsizetype last = 0;
    };
    using StartCallback =
        std::function<std::optional<int>(qsizetype line, int level, int number, bool first)>;
    using RenumberedCallback = std::function<void(qsizetype line, int oldNumber, int newNumber)>;
    using LineRewrite = std::function<QString(const MarkdownLine& line, const MarkdownDocument& document)>;

    static LineSpan touchedLines(const MarkdownDocument& document, TextRange selection);
    static std::optional<TextEdit> outdentLine(const QString& text, const MarkdownLine& line,
                                               bool caretAtContent);
    static TextEdit renumberingLists(const TextEdit& edit, const QString& text, std::optional<int> newRuns);
    static std::optional<LineSpan> listBlock(const MarkdownDocument& document, TextRange range);
    static void forEachNumbered(const MarkdownDocument& document, LineSpan lines, const StartCallback& start,
                                const RenumberedCallback& renumbered);
    static std::optional<TextRange> wordRange(QStringView text, qsizetype position, TextRange within);
    static TextEdit rewriteLines(const QString& text, TextRange selection, const LineRewrite& rewrite);
};

} // namespace brindlet
