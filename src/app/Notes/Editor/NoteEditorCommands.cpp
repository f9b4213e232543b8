/*
 * Turns editor commands into text edits and hands them to the page's script, which does the
 * applying. A command becomes an operation on a slice of the text, windowed converts its positions
 * between slice and note, and run sends the result along with the version it was computed from. If
 * the page does not answer true, run computes the edit afresh and sends it again, so edits are
 * passed around as closures rather than finished values. The same path carries the delayed sorting
 * of ticked tasks, while formatting only reads the text and selection to report what holds at the
 * caret.
 */
#include "app/Notes/Editor/NoteEditor.h"

#include "core/Markdown/InlineMarkdown.h"
#include "core/Markdown/MarkdownEditing.h"
#include "core/Timers/Clock.h"

#include <QJsonArray>

namespace brindlet {

namespace {

// Measured in UTF-16 units, as QString counts them. Above this size formatting parses just the
// editing window instead of the whole note.
constexpr qsizetype longText = 200'000;

// Moves the start and leaves the length alone: {5, 3} shifted by 100 gives {105, 3}.
TextRange shifted(TextRange range, qsizetype by) {
    return {range.location + by, range.length};
}

} // namespace

// Lets an operation work on the editing window alone. The operation sees positions counted from
// the start of that slice, and its answer is moved back to note positions here. With a window
// starting at 1000, a caret at 1010 is passed as 10, and an edit returned at 4 ends up at 1004. An
// operation that has nothing to do returns nullopt, which is passed on unchanged.
std::optional<TextEdit>
NoteEditor::windowed(const std::function<std::optional<TextEdit>(const QString&, TextRange)>& op) {
    const TextRange window = editingWindow();
    const QString part = m_text.mid(window.location, window.length);
    const TextRange selection{m_selection.location - window.location, m_selection.length};
    std::optional<TextEdit> edit = op(part, selection);
    if (!edit)
        return std::nullopt;
    edit->range = shifted(edit->range, window.location);
    // The new selection was also counted from the start of the slice, so it needs the same shift
    // as the range; moving just one of them would put the caret in the wrong place.
    edit->selection = shifted(edit->selection, window.location);
    return edit;
}

// The result says whether the command was dealt with here, not whether the text changed. It is
// false just for plainMarkdown and newNote, which are left to the caller.
bool NoteEditor::perform(NoteCommand command) {
    // While input is locked a command is swallowed but reported as handled. This comes before
    // takeCommand, so the hook does not see the command either.
    if (m_inputLocks > 0)
        return true;
    if (takeCommand && takeCommand(command))
        return true;
    using Op = std::function<std::optional<TextEdit>(const QString&, TextRange)>;
    // Wraps the operation so that run can call windowed again on each attempt, reading the text
    // and selection of that moment. The weak pointer turns a late call into "no edit" once the
    // editor is gone. The document id is fixed now, so a retry cannot land in another note.
    const auto send = [this](Op op) {
        QPointer<NoteEditor> self(this);
        run([self, op] { return self ? self->windowed(op) : std::nullopt; }, nullptr, nullptr, false, true, 0,
            m_docID);
    };
    const auto toggle = [&](InlineToggle kind) {
        send([kind](const QString& t, TextRange s) { return MarkdownEditing::toggleInline(kind, t, s); });
    };
    const auto paragraph = [&](ParagraphStyle style) {
        send([style](const QString& t, TextRange s) {
            return MarkdownEditing::setParagraphStyle(style, t, s);
        });
    };
    const auto list = [&](ListStyle style) {
        send([style](const QString& t, TextRange s) { return MarkdownEditing::toggleList(style, t, s); });
    };
    switch (command) {
    case NoteCommand::bold:
        toggle(InlineToggle::bold);
        break;
    case NoteCommand::italic:
        toggle(InlineToggle::italic);
        break;
    case NoteCommand::strikethrough:
        toggle(InlineToggle::strikethrough);
        break;
    case NoteCommand::code:
        toggle(InlineToggle::code);
        break;
    case NoteCommand::link:
        // A selection or a caret inside a link opens the popover for an address; a bare caret
        // elsewhere gets the insertLink edit straight away.
        if (m_selection.length > 0 || formatting().link) {
            askLink(m_selection);
        } else {
            send([](const QString& t, TextRange s) { return MarkdownEditing::insertLink(t, s); });
        }
        break;
    case NoteCommand::title:
        paragraph(ParagraphStyle::title);
        break;
    case NoteCommand::heading:
        paragraph(ParagraphStyle::heading);
        break;
    case NoteCommand::subheading:
        paragraph(ParagraphStyle::subheading);
        break;
    case NoteCommand::body:
        paragraph(ParagraphStyle::body);
        break;
    case NoteCommand::bulleted:
        list(ListStyle::bulleted);
        break;
    case NoteCommand::numbered:
        list(ListStyle::numbered);
        break;
    case NoteCommand::checklist:
        list(ListStyle::checklist);
        break;
    case NoteCommand::checkItem:
        // Handled by the page's own script at its own caret, so no edit is built here and the
        // retry in run does not apply.
        call(QStringLiteral("return brin.toggleTaskAtCaret()"));
        break;
    case NoteCommand::quote:
        send([](const QString& t, TextRange s) { return MarkdownEditing::toggleQuote(t, s); });
        break;
    case NoteCommand::codeBlock:
        send([](const QString& t, TextRange s) { return MarkdownEditing::toggleCodeBlock(t, s); });
        break;
    case NoteCommand::table:
        if (!m_isPlain && tableContext(m_selection.location))
            showTableMenuAtCaret();
        else
            send([](const QString& t, TextRange s) { return MarkdownEditing::insertTable(t, s); });
        break;
    case NoteCommand::moveUp:
    case NoteCommand::moveDown: {
        const bool up = command == NoteCommand::moveUp;
        const Op move = [up](const QString& t, TextRange s) { return MarkdownEditing::moveLines(t, s, up); };
        // A trial run whose edit is thrown away. run drops a missing edit silently, so whether the
        // lines can move has to be found out here in order to beep. send then computes the move
        // again.
        if (!windowed(move)) {
            if (beep)
                beep();
            break;
        }
        send(move);
        break;
    }
    case NoteCommand::duplicateLine:
        send([](const QString& t, TextRange s) { return MarkdownEditing::duplicateLines(t, s); });
        break;
    case NoteCommand::deleteLine:
        send([](const QString& t, TextRange s) { return MarkdownEditing::deleteLines(t, s); });
        break;
    case NoteCommand::indent:
    case NoteCommand::outdent: {
        const bool outdent = command == NoteCommand::outdent;
        send([outdent](const QString& t, TextRange s) { return MarkdownEditing::indent(t, s, outdent); });
        break;
    }
    case NoteCommand::newLineBelow:
        send([](const QString& t, TextRange s) { return MarkdownEditing::newLineBelow(t, s); });
        break;
    case NoteCommand::plainMarkdown:
    case NoteCommand::newNote:
        return false;
    }
    return true;
}

// Computes an edit, sends it, and tries again when the page does not accept it. The closures are
// called anew on each attempt, so they must read the editor's current state and cope with being
// called several times. attempt starts at 0 and a refusal is retried while it is at most 4, which
// makes six sends at the most.
void NoteEditor::run(Edit edit, KeptSelection keepSelection, RangeOf moved, bool glide, bool scroll,
                     int attempt, int doc) {
    const std::optional<TextEdit> made = edit();
    // No edit ends the whole chain, on a retry as well: this is how a closure cancels itself when
    // the text it was meant for has changed.
    if (!made)
        return;
    // Asked after edit() and before anything is sent, so both see the same text. Without a kept
    // selection the edit's own is used.
    std::optional<TextRange> selection = keepSelection ? keepSelection() : std::nullopt;
    if (!selection)
        selection = made->selection;
    // The version tells the page which text the positions belong to. Both ends are note positions
    // with the end exclusive: a range {10, 3} is sent as from 10, to 13, and a pure insertion has
    // equal ends.
    QJsonObject body{{QStringLiteral("doc"), doc},
                     {QStringLiteral("version"), m_version},
                     {QStringLiteral("from"), double(made->range.location)},
                     {QStringLiteral("to"), double(made->range.end())},
                     {QStringLiteral("insert"), made->replacement},
                     {QStringLiteral("anchor"), double(selection->location)},
                     {QStringLiteral("head"), double(selection->end())}};
    if (moved) {
        if (const std::optional<TextRange> range = moved(*made))
            body[QStringLiteral("moved")] = QJsonArray{double(range->location), double(range->end())};
    }
    // glide and scroll are put in the body just when they differ from the usual case, so a missing
    // key stands for no glide and for scrolling.
    if (glide)
        body[QStringLiteral("glide")] = true;
    if (!scroll)
        body[QStringLiteral("scroll")] = false;
    QPointer<NoteEditor> self(this);
    call(QStringLiteral("return brin.apply(edit)"), {{QStringLiteral("edit"), body}},
         [self, edit, keepSelection, moved, glide, scroll, attempt, doc](const QJsonValue& answer) {
             // Anything other than a plain true, a missing answer included, counts as not applied.
             if (!self || (answer.isBool() && answer.toBool()) || attempt > 4)
                 return;
             // The pause leaves room for the editor's text and version to change before the edit
             // is computed again. The id check drops the retry if another note has been loaded
             // meanwhile.
             self->after(0.02, [self, edit, keepSelection, moved, glide, scroll, attempt, doc] {
                 if (self && self->m_docID == doc)
                     self->run(edit, keepSelection, moved, glide, scroll, attempt + 1, doc);
             });
         });
}

// Takes the paragraph state from the line holding the start of the selection, and the inline state
// from spans that enclose the whole selection. A selection starting past the end of the text, or a
// document without lines, gives the default state.
NoteFormatting NoteEditor::formatting() {
    NoteFormatting state;
    if (m_selection.location > m_text.size())
        return state;
    const bool isLong = m_text.size() > longText;
    const TextRange window = isLong ? editingWindow() : TextRange{0, m_text.size()};
    // Declared outside the branch because doc refers to it for the rest of the method when the
    // note is long.
    std::optional<MarkdownDocument> own;
    if (isLong)
        own.emplace(m_text.mid(window.location, window.length));
    const MarkdownDocument& doc = isLong ? *own : document();
    // Lines and spans of a window are counted from its start, so the caret must be too. For a
    // short note the window starts at 0 and nothing changes.
    const qsizetype caret = m_selection.location - window.location;
    if (doc.lines().isEmpty())
        return state;
    const MarkdownLine& line = doc.lines().at(doc.lineIndex(caret));
    using Type = LineKind::Type;
    switch (line.kind.type) {
    case Type::heading:
        state.paragraph = line.kind.level == 1   ? NoteFormatting::ParagraphKind::title
                          : line.kind.level == 2 ? NoteFormatting::ParagraphKind::heading
                                                 : NoteFormatting::ParagraphKind::subheading;
        break;
    case Type::bullet:
        state.list = NoteFormatting::ListKind::bulleted;
        break;
    case Type::task:
        state.list = NoteFormatting::ListKind::checklist;
        break;
    case Type::ordered:
        state.list = NoteFormatting::ListKind::numbered;
        break;
    case Type::quote:
        state.quote = true;
        break;
    case Type::fence:
    case Type::code:
        state.codeBlock = true;
        break;
    case Type::table:
        state.table = true;
        break;
    default:
        break;
    }
    for (const InlineSpan& span : InlineMarkdown::spans(doc.string(), line.range)) {
        // Both ends count as inside. With content from 2 to 4, a caret at 2, 3 or 4 matches and
        // one at 1 does not; a selection from 3 to 5 fails because it reaches past the content.
        // Nested spans each set their own flag, so several can be on together.
        const TextRange content = span.contentRange;
        if (content.location > caret || caret + m_selection.length > content.end())
            continue;
        using Kind = InlineKind::Type;
        switch (span.kind.type) {
        case Kind::bold:
            state.bold = true;
            break;
        case Kind::italic:
            state.italic = true;
            break;
        case Kind::boldItalic:
            state.bold = state.italic = true;
            break;
        case Kind::strike:
            state.strikethrough = true;
            break;
        case Kind::code:
            state.code = true;
            break;
        case Kind::link:
            state.link = true;
            break;
        }
    }
    return state;
}

// Passes on the three actions listed and turns any other into "show".
void NoteEditor::find(const QString& action) {
    const bool known = action == QLatin1String("next") || action == QLatin1String("previous") ||
                       action == QLatin1String("replace");
    call(QStringLiteral("brin.find(action)"),
         {{QStringLiteral("action"), known ? action : QStringLiteral("show")}});
}

// Sorts after a delay, which gives the tick time to show and lets further changes arrive. The task
// is remembered by the start of its line, and the line index is looked up when the sort is
// computed.
void NoteEditor::sortTickedSoon(qsizetype lineStart) {
    const int doc = m_docID;
    QPointer<NoteEditor> self(this);
    after(0.35, [self, doc, lineStart] {
        // Stops if the note was switched or the line no longer exists. A start of 0 is let through
        // even when the text is empty; with 40 units of text, a start of 40 is not.
        if (!self || self->m_docID != doc || (lineStart > 0 && lineStart >= self->m_text.size()))
            return;
        // edit, keep and moved each ask this again instead of sharing a stored answer. run calls
        // them one after another before sending, so within one attempt they agree, and a retry
        // sorts the text as it is then.
        const auto sorted = [self, lineStart]() -> std::optional<MarkdownEditing::SortedTasks> {
            if (!self)
                return std::nullopt;
            const MarkdownDocument& document = self->document();
            const qsizetype index = document.lineIndex(std::min(lineStart, self->m_text.size()));
            return MarkdownEditing::sortTicked(self->m_text, index);
        };
        const auto edit = [sorted]() -> std::optional<TextEdit> {
            const auto answer = sorted();
            return answer ? std::optional<TextEdit>(answer->edit) : std::nullopt;
        };
        const auto keep = [self, sorted]() -> std::optional<TextRange> {
            const auto answer = sorted();
            if (!answer || !self)
                return std::nullopt;
            const TextRange range = answer->edit.range;
            const TextRange selection = self->m_selection;
            // The strict comparison is never true for an empty selection, which is why
            // startsInside is needed as well. For a range from 10 to 20, a selection from 5 to 12
            // overlaps, a caret at 10 starts inside, and a caret at 20 is clear of it.
            const bool overlaps =
                std::max(range.location, selection.location) < std::min(range.end(), selection.end());
            const bool startsInside =
                selection.location >= range.location && selection.location < range.end();
            // A selection clear of the sorted lines is kept, so sorting does not pull the caret
            // away from where someone is typing.
            if (!overlaps && !startsInside)
                return selection;
            return answer->edit.selection;
        };
        const auto moved = [sorted](const TextEdit&) -> std::optional<TextRange> {
            const auto answer = sorted();
            return answer ? std::optional<TextRange>(answer->movedLine) : std::nullopt;
        };
        // Glides the moved line and leaves the scroll position alone, since the sort comes on its
        // own after a delay.
        self->run(edit, keep, moved, true, false, 0, doc);
    });
}

} // namespace brindlet
