// The formatting commands of MarkdownEditing.
#include "core/Markdown/EditingRegion.h"
#include "core/Markdown/InlineMarkdown.h"
#include "core/Markdown/MarkdownEditing.h"
#include "core/Markdown/MarkdownTable.h"
#include "core/Markdown/TextUnits.h"

#include <QStringList>
#include <algorithm>

namespace brindlet {

using namespace textunits;
using Type = LineKind::Type;

namespace {

// The marker's length matters as much as its text: toggleInlineIn shifts the selection by it, 2
// for bold and strikethrough, 1 for italic and code.
QString markerOf(InlineToggle toggle) {
    switch (toggle) {
    case InlineToggle::bold:
        return QStringLiteral("**");
    case InlineToggle::italic:
        return QStringLiteral("*");
    case InlineToggle::strikethrough:
        return QStringLiteral("~~");
    case InlineToggle::code:
        return QStringLiteral("`");
    }
    return {};
}

// Must stay in step with markerOf(): toggleInlineIn wraps with one and recognises an existing span
// by the other, so a mismatch would wrap a span again instead of unwrapping it.
InlineKind::Type kindOf(InlineToggle toggle) {
    switch (toggle) {
    case InlineToggle::bold:
        return InlineKind::Type::bold;
    case InlineToggle::italic:
        return InlineKind::Type::italic;
    case InlineToggle::strikethrough:
        return InlineKind::Type::strike;
    case InlineToggle::code:
        return InlineKind::Type::code;
    }
    return InlineKind::Type::code;
}

// Kinds whose leading marker is dropped by keeping only contentRange, so that a heading marker
// replaces the old one instead of stacking in front of it.
bool isHeadingListOrQuote(const LineKind& kind) {
    return kind.type == Type::heading || kind.isList() || kind.type == Type::quote;
}

// Kinds with no marker to cut off; callers take the whole line and trim it instead.
bool isBlankOrParagraph(const LineKind& kind) {
    return kind.type == Type::blank || kind.type == Type::paragraph;
}

} // namespace

// Inline toggles and links

std::optional<TextRange> MarkdownEditing::wordRange(QStringView text, qsizetype position, TextRange within) {
    // Positions outside the given range, or past the text, count as non-word, which is what stops
    // both scans below.
    const auto isWordAt = [&](qsizetype i) {
        return i >= within.location && i < within.end() && i < text.size() &&
               isAlphanumeric(text[i].unicode());
    };
    // The position lies between two characters, so a word touching it on either side counts. In
    // "foo bar", position 3 has a space after it but "o" before it, and the answer is the range 0
    // to 3.
    if (!isWordAt(position) && !isWordAt(position - 1))
        return std::nullopt;
    qsizetype start = position;
    while (isWordAt(start - 1))
        --start;
    qsizetype end = position;
    while (isWordAt(end))
        ++end;
    return TextRange{start, end - start};
}

// Tries the cases in order: unwrap a span around the selection, step a bare caret into a span it
// touches, wrap the word at the caret, insert an empty pair, or wrap the selection. Only spans of
// the toggled kind on the line where the selection starts are considered.
TextEdit MarkdownEditing::toggleInlineIn(InlineToggle toggle, const QString& text, TextRange selection) {
    const MarkdownDocument document(text);
    const QString marker = markerOf(toggle);
    const qsizetype m = marker.size();
    const MarkdownLine& line = document.lines()[document.lineIndex(selection.location)];
    QList<InlineSpan> spans;
    for (const InlineSpan& span : InlineMarkdown::spans(text, line.range))
        if (span.kind.type == kindOf(toggle))
            spans.append(span);
    const auto contentText = [&](const InlineSpan& span) {
        return document.text(span.contentRange).toString();
    };

    for (const InlineSpan& span : spans) {
        // Both bounds are inclusive, so a caret right against the inside of a marker still counts
        // as inside the span and unwraps it.
        if (span.contentRange.location <= selection.location && span.contentRange.end() >= selection.end()) {
            // The opening mark's actual length is used where the parser reports one; the toggle's
            // own marker length is just the fallback.
            const qsizetype opening = span.marks.isEmpty() ? m : span.marks.first().length;
            // Removing the opening mark moves the content left, so the selection follows it but
            // never goes before the span's start. With "a **bold** b" and the caret at 6, the edit
            // gives "a bold b" with the caret at 4, still between "o" and "l".
            const TextRange after =
                selection == span.range
                    ? TextRange{span.range.location, span.contentRange.length}
                    : TextRange{std::max(selection.location - opening, span.range.location),
                                selection.length};
            return {span.range, contentText(span), after};
        }
    }
    // Here the selection includes the markers themselves, which the containment test above misses
    // whenever the markers lie outside contentRange. The bare content ends up selected.
    for (const InlineSpan& span : spans)
        if (span.range == selection)
            return {span.range, contentText(span), {span.range.location, span.contentRange.length}};

    // A caret on the outer edge of a span changes no text: the empty edit only moves the caret
    // inside the markers. This has to come before the word search and the empty pair, or a caret
    // just after "**foo**" would get a second set of markers.
    if (selection.length == 0) {
        const qsizetype caret = selection.location;
        for (const InlineSpan& span : spans) {
            if (span.range.end() == caret)
                return {{caret, 0}, QString(), {span.contentRange.end(), 0}};
            if (span.range.location == caret)
                return {{caret, 0}, QString(), {span.contentRange.location, 0}};
        }
        // The search is limited to the line's content, which keeps its markers out of the wrapped
        // word. The caret keeps its place in the word: in "foo" at 1, bold gives "**foo**" with
        // the caret at 3.
        if (const std::optional<TextRange> word = wordRange(text, caret, line.contentRange))
            return {*word, marker + document.text(*word).toString() + marker, {caret + m, 0}};
        // With no word to wrap, the caret lands between the two markers, ready for typing.
        return {{caret, 0}, marker + marker, {caret + m, 0}};
    }

    // The selection stays on the same characters, moved right by the opening marker, so the new
    // markers are outside it.
    return {selection,
            marker + document.text(selection).toString() + marker,
            {selection.location + m, selection.length}};
}

// Builds one link per touched line, because each line's own marker and the line breaks must stay
// outside the brackets. With "- one\n- two" fully selected and address "u", the result is
// "[one](u)\n- [two](u)", replacing from offset 2 onwards.
std::optional<TextEdit> MarkdownEditing::makeLinkIn(const QString& text, TextRange selection,
                                                    const QString& address) {
    const MarkdownDocument document(text);
    const LineSpan touched = touchedLines(document, selection);
    QList<TextRange> parts;
    for (qsizetype i = touched.first; i <= touched.last; ++i) {
        const MarkdownLine& line = document.lines()[i];
        // In these kinds of line a link is not wanted, so they add no part; if they lie between
        // two parts they are still copied through unchanged.
        switch (line.kind.type) {
        case Type::blank:
        case Type::rule:
        case Type::fence:
        case Type::code:
        case Type::table:
        case Type::diagram:
            continue;
        default:
            break;
        }
        // Cutting to the content can leave start at or beyond end, for instance when the selection
        // covers only a list marker. Neither trimming loop then runs and the line adds no part.
        qsizetype start = std::max(selection.location, line.contentRange.location);
        qsizetype end = std::min(selection.end(), line.contentRange.end());
        while (start < end && text[start].isSpace())
            ++start;
        while (end > start && text[end - 1].isSpace())
            --end;
        if (end > start)
            parts.append({start, end - start});
    }
    // An empty selection also ends here, since no part can have a length. The calls to first() and
    // last() below rely on this check.
    if (parts.isEmpty())
        return std::nullopt;

    // One edit has to span all the parts, so the text between them is copied verbatim: previous
    // marks the end of what has been written so far.
    QString replacement;
    qsizetype previous = parts.first().location;
    for (const TextRange& part : parts) {
        replacement += QStringView(text).sliced(previous, part.location - previous);
        replacement += u'[' + document.text(part).toString() + QStringLiteral("](") + address + u')';
        previous = part.end();
    }
    const TextRange range{parts.first().location, parts.last().end() - parts.first().location};
    return TextEdit{range, replacement, {range.location + replacement.size(), 0}};
}

// Whole lines

TextEdit MarkdownEditing::rewriteLines(const QString& text, TextRange selection, const LineRewrite& rewrite) {
    // Shared by the paragraph, list and quote commands: each touched line goes through the
    // callback in document order, which lets a callback keep a running count. The results replace
    // the whole stretch in one edit.
    const MarkdownDocument document(text);
    const LineSpan touched = touchedLines(document, selection);
    QStringList rewritten;
    for (qsizetype i = touched.first; i <= touched.last; ++i)
        rewritten.append(rewrite(document.lines()[i], document));
    // Breaks between the touched lines lie inside the replaced range and come back as LF. The
    // break after the last line is outside it and is kept.
    const QString replacement = rewritten.join(u'\n');
    const MarkdownLine& first = document.lines()[touched.first];
    const MarkdownLine& last = document.lines()[touched.last];
    const TextRange range{first.range.location, last.range.end() - first.range.location};

    TextRange after;
    if (touched.first == touched.last) {
        const qsizetype lineStart = first.range.location;
        const qsizetype lineEnd = first.range.end();
        const qsizetype newLineEnd = lineStart + replacement.size();
        // An empty selection is excluded so that a caret on an empty line takes the other branch
        // and lands after a new marker rather than staying in front of it.
        const bool whole =
            selection.length > 0 && selection.location == lineStart && selection.end() >= lineEnd;
        if (!whole) {
            // The place is measured from the line's end, because the rewriting mostly changes the
            // front. In "abc" with the caret at 1, becoming "# abc", the caret is 2 from the end
            // and moves to 3, still before "b". A position within the old marker is first moved to
            // the start of the content.
            const qsizetype held = std::clamp(selection.location, first.contentRange.location, lineEnd);
            // Trimming can make the line shorter than that distance from the end, hence the lower
            // limit at the line's start.
            const qsizetype location = std::max(newLineEnd - (lineEnd - held), lineStart);
            after = {location, std::clamp<qsizetype>(newLineEnd - location, 0, selection.length)};
        } else {
            // A wholly selected line stays wholly selected, new marker included: "abc" selected 0
            // to 3 becomes "# abc" selected 0 to 5. Shifting the old end by the change in length
            // also keeps a selected trailing line break selected.
            const qsizetype end = selection.end() + replacement.size() - first.range.length;
            after = {lineStart, std::max<qsizetype>(0, end - lineStart)};
        }
    } else {
        after = {range.location, replacement.size()};
    }
    const qsizetype newLength = text.size() - range.length + replacement.size();
    return {range, replacement, after.clamped(newLength)};
}

// Sets a style rather than toggling it: applying the same heading twice gives the same line. Kinds
// covered by neither helper, such as code, fences and tables, pass through unchanged.
TextEdit MarkdownEditing::setParagraphStyleIn(ParagraphStyle style, const QString& text,
                                              TextRange selection) {
    QString marker;
    switch (style) {
    case ParagraphStyle::title:
        marker = QStringLiteral("# ");
        break;
    case ParagraphStyle::heading:
        marker = QStringLiteral("## ");
        break;
    case ParagraphStyle::subheading:
        marker = QStringLiteral("### ");
        break;
    case ParagraphStyle::body:
        break;
    }
    return rewriteLines(text, selection, [&](const MarkdownLine& line, const MarkdownDocument& document) {
        const QStringView lineText = document.text(line.range);
        // A heading style takes over lists and quotes too, so "- milk" as a title becomes "#
        // milk". A blank line becomes a bare marker, ready for typing.
        if (style != ParagraphStyle::body) {
            if (isHeadingListOrQuote(line.kind))
                return marker + document.text(line.contentRange).toString();
            if (isBlankOrParagraph(line.kind))
                return marker + trimmed(lineText).toString();
            return lineText.toString();
        }
        // Body text removes only heading markers; lists and quotes keep theirs.
        if (line.kind.type == Type::heading)
            return document.text(line.contentRange).toString();
        if (isBlankOrParagraph(line.kind))
            return trimmed(lineText).toString();
        return lineText.toString();
    });
}

// Decides first, over all touched lines, whether to remove or add, then rewrites. The marker is
// removed only if every line that counts already has the wanted kind; with "- a\nb", the bulleted
// style therefore gives both lines a bullet.
TextEdit MarkdownEditing::toggleListIn(ListStyle style, const QString& text, TextRange selection) {
    const Type wanted = style == ListStyle::bulleted   ? Type::bullet
                        : style == ListStyle::numbered ? Type::ordered
                                                       : Type::task;
    bool removing = true;
    bool several = false;
    {
        const MarkdownDocument document(text);
        const LineSpan touched = touchedLines(document, selection);
        several = touched.last > touched.first;
        for (qsizetype i = touched.first; i <= touched.last; ++i) {
            const LineKind& kind = document.lines()[i].kind;
            // Blank lines among several are passed over, so a gap in a selected list does not
            // prevent removal. A single blank line does count, and so receives a marker.
            if (several && kind.type == Type::blank)
                continue;
            removing = removing && kind.type == wanted;
        }
    }
    // Held outside the callback so that numbering continues from line to line. Blank lines return
    // before the increment and use up no number: "a\n\nb" becomes "1. a\n\n2. b".
    int count = 0;
    return rewriteLines(text, selection, [&](const MarkdownLine& line, const MarkdownDocument& document) {
        const QStringView lineText = document.text(line.range);
        if (several && line.kind.type == Type::blank)
            return lineText.toString();
        // Only list lines keep their indentation, which carries their nesting level.
        const QString indentation = line.kind.isList() ? leadingWhitespace(lineText).toString() : QString();
        const QString content = isBlankOrParagraph(line.kind) ? trimmed(lineText).toString()
                                                              : document.text(line.contentRange).toString();
        if (removing)
            return indentation + content;
        switch (style) {
        case ListStyle::bulleted:
            return indentation + QStringLiteral("- ") + content;
        case ListStyle::checklist:
            return indentation + QStringLiteral("- [ ] ") + content;
        case ListStyle::numbered:
            break;
        }
        return indentation + QString::number(++count) + QStringLiteral(". ") + content;
    });
}

// Removes quoting only when each touched line is quoted or blank; one other line switches the
// whole command to adding.
TextEdit MarkdownEditing::toggleQuoteIn(const QString& text, TextRange selection) {
    bool removing = true;
    {
        const MarkdownDocument document(text);
        const LineSpan touched = touchedLines(document, selection);
        for (qsizetype i = touched.first; i <= touched.last; ++i) {
            const Type type = document.lines()[i].kind.type;
            removing = removing && (type == Type::blank || type == Type::quote);
        }
    }
    return rewriteLines(text, selection, [&](const MarkdownLine& line, const MarkdownDocument& document) {
        if (removing)
            return document.text(line.contentRange).toString();
        // Lines already quoted are left alone, so a mixed selection does not end up nested one
        // level deeper.
        if (line.kind.type == Type::quote)
            return document.text(line.range).toString();
        // The full line goes behind the marker, so other markup survives: "- a" becomes "> - a".
        // Blank lines get the marker as well, which keeps the lines in one quote.
        return QStringLiteral("> ") + document.text(line.range).toString();
    });
}

// Blocks

TextEdit MarkdownEditing::toggleCodeBlockIn(const QString& text, TextRange selection) {
    const MarkdownDocument document(text);
    const QList<MarkdownLine>& lines = document.lines();
    const LineSpan touched = touchedLines(document, selection);

    // The block at the first touched line decides: if it is code, the fences come off, even when
    // the selection runs on beyond the block.
    if (const std::optional<MarkdownBlock> block = document.block(touched.first);
        block && block->kind.type == MarkdownBlock::Kind::Type::code) {
        const qsizetype innerFirst = block->lines.first + 1;
        // A block with no closing fence ends on a line of code, which then belongs to the inner
        // text and must not be dropped.
        const qsizetype innerLast =
            lines[block->lines.last].kind.type == Type::fence ? block->lines.last - 1 : block->lines.last;
        const qsizetype innerStart = lines[innerFirst].range.location;
        const QString inner =
            innerFirst <= innerLast
                ? QStringView(text).sliced(innerStart, lines[innerLast].range.end() - innerStart).toString()
                : QString();
        // The selection is carried over relative to the inner text. In "```\nab\n```" a caret at 5
        // is 1 into "ab" and lands at 1 once the fences are gone. A start on the opening fence
        // becomes 0.
        const qsizetype offset = std::clamp<qsizetype>(selection.location - innerStart, 0, inner.size());
        return {block->range,
                inner,
                {block->range.location + offset, std::min(selection.length, inner.size() - offset)}};
    }

    const MarkdownLine& first = lines[touched.first];
    const MarkdownLine& last = lines[touched.last];
    if (touched.last > touched.first || !trimmed(document.text(first.range)).isEmpty()) {
        const TextRange range{first.range.location, last.range.end() - first.range.location};
        const QString fence = QStringLiteral("```");
        // The 4 is the opening fence plus its newline: "abc" with the caret at 1 becomes
        // "```\nabc\n```" with the caret at 5. The length is then cut so that the selection does
        // not reach into the closing fence.
        const qsizetype location = std::max(selection.location, first.range.location) + 4;
        const qsizetype wrappedEnd = range.location + 4 + range.length;
        return {range,
                fence + u'\n' + document.text(range).toString() + u'\n' + fence,
                {location, std::clamp<qsizetype>(wrappedEnd - location, 0, selection.length)}};
    }
    // A single blank line, including its spaces, is replaced by an empty block, with the caret on
    // the empty line between the fences.
    return {first.range, QStringLiteral("```\n\n```"), {first.range.location + 4, 0}};
}

// Puts the table in place of a blank line, or after a line that has text, and selects the first
// header cell so that typing replaces it.
TextEdit MarkdownEditing::insertTableIn(const QString& text, TextRange selection) {
    const MarkdownDocument document(text);
    const MarkdownLine& line = document.lines()[document.lineIndex(selection.location)];
    const QString table = MarkdownTable::newTableMarkdown();
    const qsizetype headerLength = MarkdownTable::newTableHeader().first().size();
    // The offset 2 relies on the new table's text having exactly two characters before its first
    // header; a change to that layout has to be matched here and in the 4 below.
    if (isBlankText(document.text(line.range)))
        return {line.range, table, {line.range.location + 2, headerLength}};
    const qsizetype end = line.range.end();
    // If text follows, the extra newline together with the line's own break separates the table
    // from the next line.
    const QString after = end == text.size() ? QString() : QStringLiteral("\n");
    // The offset 4 is the two inserted newlines plus the two characters before the header.
    return {{end, 0}, QStringLiteral("\n\n") + table + after, {end + 4, headerLength}};
}

// Works on the run of adjacent list lines around the given one at its level or deeper, and
// reorders that level only. Nested lines travel with their parent and keep their own order.
std::optional<MarkdownEditing::SortedTasks> MarkdownEditing::sortTickedIn(const QString& text,
                                                                          qsizetype lineIndex) {
    const MarkdownDocument document(text);
    const QList<MarkdownLine>& lines = document.lines();
    if (lineIndex < 0 || lineIndex >= lines.size() || !lines[lineIndex].kind.isList())
        return std::nullopt;
    const int level = lines[lineIndex].level();
    // A shallower list line or a line that is not a list ends the run, so sorting stays within one
    // parent's entries.
    const auto inRun = [&](qsizetype i) { return lines[i].kind.isList() && lines[i].level() >= level; };
    qsizetype runFirst = lineIndex;
    qsizetype runLast = lineIndex;
    while (runFirst > 0 && inRun(runFirst - 1))
        --runFirst;
    while (runLast + 1 < lines.size() && inRun(runLast + 1))
        ++runLast;

    // One line at the sorted level together with the deeper lines directly below it.
    struct Entry {
        qsizetype first;
        qsizetype last;
        bool ticked;
    };
    QList<Entry> entries;
    for (qsizetype i = runFirst; i <= runLast;) {
        // Only deeper lines at the very start of the run get here, as later ones are absorbed by
        // the entry above them. They stay in place, since the replaced range starts at the first
        // entry.
        if (lines[i].level() != level) {
            ++i;
            continue;
        }
        qsizetype last = i;
        while (last + 1 <= runLast && lines[last + 1].level() > level)
            ++last;
        const LineKind& kind = lines[i].kind;
        // Plain bullets and numbered lines have nothing to tick, so they sort with the open tasks.
        entries.append({i, last, kind.type == Type::task && kind.checked});
        i = last + 1;
    }

    // Two passes keep the original order within the open and within the ticked entries.
    QList<Entry> sorted;
    for (const Entry& entry : entries)
        if (!entry.ticked)
            sorted.append(entry);
    for (const Entry& entry : entries)
        if (entry.ticked)
            sorted.append(entry);
    bool same = true;
    // The first line identifies an entry, so comparing those is enough to see whether the order
    // changed.
    for (qsizetype i = 0; i < entries.size(); ++i)
        same = same && entries[i].first == sorted[i].first;
    if (same)
        return std::nullopt;

    const qsizetype start = lines[entries.first().first].range.location;
    const qsizetype end = lines[entries.last().last].range.end();
    QStringList texts;
    TextRange moved;
    qsizetype position = start;
    for (const Entry& entry : sorted) {
        QStringList entryLines;
        for (qsizetype i = entry.first; i <= entry.last; ++i)
            entryLines.append(document.text(lines[i].range).toString());
        const QString entryText = entryLines.join(u'\n');
        // The given line sits at the sorted level and so always starts an entry, which means moved
        // is always set. Its range includes the nested lines.
        if (entry.first == lineIndex)
            moved = {position, entryText.size()};
        position += entryText.size() + 1;
        texts.append(entryText);
    }
    return SortedTasks{{{start, end - start}, texts.join(u'\n'), {moved.location, 0}}, moved};
}

} // namespace brindlet
