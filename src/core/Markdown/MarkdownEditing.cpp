/*
 * Builds the Markdown editing commands as pure functions: a text and a selection go in, and a
 * TextEdit with its own resulting selection comes out, or nothing when a command has no edit to
 * offer. The public entry points mostly follow one path: selectionWithin tidies the selection, an
 * EditingRegion supplies a smaller text with local positions, an "In" function computes the edit
 * there, and toGlobal maps it back. The "In" functions parse a fresh MarkdownDocument and rejoin
 * rewritten lines with line feeds, so positions must be corrected for CR LF pairs. Indenting,
 * moving, duplicating and deleting finish in renumberingLists, which widens the edit to repair
 * list numbers.
 */
#include "core/Markdown/MarkdownEditing.h"

#include "core/Markdown/EditingRegion.h"
#include "core/Markdown/TextUnits.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace brindlet {

using namespace textunits;
using Type = LineKind::Type;

namespace {

// Both ends are inclusive. The result uses line feeds whatever breaks the lines had and carries no
// break after the last one, so callers add the separator themselves.
QString joinedLines(const MarkdownDocument& document, qsizetype first, qsizetype last) {
    QStringList texts;
    for (qsizetype i = first; i <= last; ++i)
        texts.append(document.text(document.lines()[i].range).toString());
    return texts.join(u'\n');
}

// The digit run of a numbered item's marker, after its indentation.
TextRange numberRange(QStringView lineText) {
    const qsizetype indent = leadingWhitespace(lineText).size();
    qsizetype digits = indent;
    while (digits < lineText.size() && isAsciiDigit(lineText[digits].unicode()))
        ++digits;
    // With no digits after the indentation the range is empty, not absent. "  12. x" gives {2, 2},
    // whose end() is the index of the delimiter.
    return {indent, digits - indent};
}

// The units that outdenting a line removes from its start: a tab, two spaces or one.
qsizetype outdentWidth(QStringView lineText) {
    if (lineText.startsWith(u'\t'))
        return 1;
    // Two spaces must be tested before one, or a line indented by two would lose a single space
    // per outdent.
    if (lineText.startsWith(u"  "))
        return 2;
    return lineText.startsWith(u' ') ? 1 : 0;
}

// The text a line of a list command writes in place of its marker on the next item.
QString nextMarker(const MarkdownLine& line, QStringView lineText) {
    // Requires a list line: the character after the indentation is read without a bounds check.
    // For a numbered item it is a digit and goes unused.
    const QChar bullet = lineText[leadingWhitespace(lineText).size()];
    switch (line.kind.type) {
    case Type::bullet:
        return QString(bullet) + u' ';
    case Type::task:
        // The new task starts unticked even when the current one is ticked.
        return QString(bullet) + QStringLiteral(" [ ] ");
    default:
        // The character after the digits is copied, so the item's own delimiter style carries on:
        // "9) x" yields "10) ". The sum is done in 64 bits because adding one to the largest int
        // would overflow.
        return QString::number(qint64(line.kind.number) + 1) + lineText[numberRange(lineText).end()] + u' ';
    }
}

// The line with its leading digit run replaced by a number.
QString withNumber(QStringView lineText, qint64 number) {
    const TextRange digits = numberRange(lineText);
    // Indentation, delimiter and content survive untouched: "\t3. b" with 4 becomes "\t4. b".
    return lineText.first(digits.location).toString() + QString::number(number) +
           lineText.sliced(digits.end()).toString();
}

// The units of the line break at a line's end: none at the end of the text.
qsizetype breakLength(QStringView text, qsizetype lineEnd) {
    if (lineEnd >= text.size())
        return 0;
    // CR LF counts as two units; a lone CR or a lone LF counts as one.
    return text[lineEnd] == u'\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == u'\n' ? 2 : 1;
}

// Number of CR LF pairs in [from, to): units that joining those lines with line feeds removes.
qsizetype pairsBetween(QStringView text, qsizetype from, qsizetype to) {
    qsizetype pairs = 0;
    // A pair counts when both of its units lie before `to`, so a pair that begins at a line's end
    // is left out if `to` is that end.
    for (qsizetype i = from; i + 1 < to; ++i)
        pairs += text[i] == u'\r' && text[i + 1] == u'\n';
    return pairs;
}

// Where a position at or after `from` lands once the lines from..to are joined with line feeds;
// positions past `to` keep their distance from it.
qsizetype joinedPosition(QStringView text, qsizetype from, qsizetype to, qsizetype position) {
    // Capping at `to` leaves breaks after the joined lines uncounted, since those are not
    // rewritten. In "a\r\nb" joined from 0 to 4, position 3 (before b) becomes 2.
    return position - pairsBetween(text, from, std::min(position, to));
}

} // namespace

// Clamps the selection to the text and moves an end that sits between CR and LF to before the CR,
// so that no edit splits a pair. In "a\r\nb" position 2 becomes 1. Both ends follow the same rule,
// so a caret stays a caret. The offset arithmetic further down relies on this having run first.
TextRange MarkdownEditing::selectionWithin(const QString& text, TextRange selection) {
    selection = selection.clamped(text.size());
    const auto beforeBreak = [&](qsizetype position) {
        return position > 0 && position < text.size() && text[position] == u'\n' &&
                       text[position - 1] == u'\r'
                   ? position - 1
                   : position;
    };
    const qsizetype location = beforeBreak(selection.location);
    return {location, beforeBreak(selection.end()) - location};
}

// The commands on the whole text

std::optional<TextEdit> MarkdownEditing::newline(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    // newlineIn speaks in positions of the region's text, so the selection is converted on the way
    // in and the edit on the way out. An empty result passes through as empty.
    return region.toGlobal(newlineIn(region.text(), region.toLocal(selection)));
}

TextEdit MarkdownEditing::newLineBelow(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(newLineBelowIn(region.text(), region.toLocal(selection)));
}

std::optional<TextEdit> MarkdownEditing::indent(const QString& text, TextRange selection, bool outdent) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(indentIn(region.text(), region.toLocal(selection), outdent));
}

std::optional<TextEdit> MarkdownEditing::moveLines(const QString& text, TextRange selection, bool up) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(moveLinesIn(region.text(), region.toLocal(selection), up));
}

TextEdit MarkdownEditing::duplicateLines(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(duplicateLinesIn(region.text(), region.toLocal(selection)));
}

TextEdit MarkdownEditing::deleteLines(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(deleteLinesIn(region.text(), region.toLocal(selection)));
}

TextEdit MarkdownEditing::toggleInline(InlineToggle toggle, const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(toggleInlineIn(toggle, region.text(), region.toLocal(selection)));
}

// Works on the whole text without a region, because the result depends on nothing but the selected
// characters.
TextEdit MarkdownEditing::insertLink(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const QStringView selected = QStringView(text).sliced(selection.location, selection.length);
    const QString replacement = u'[' + selected.toString() + QStringLiteral("]()");
    // An empty selection leaves the caret between the brackets, ready for the label. Otherwise the
    // label exists and the caret goes between the parentheses: "ab" selected at 5 gives "[ab]()"
    // with the caret at 5 + 1 + 2 + 2 = 10.
    const qsizetype caret =
        selection.length == 0 ? selection.location + 1 : selection.location + 1 + selected.size() + 2;
    return {selection, replacement, {caret, 0}};
}

std::optional<TextEdit> MarkdownEditing::makeLink(const QString& text, TextRange selection,
                                                  const QString& address) {
    selection = selectionWithin(text, selection);
    // A link made this way needs both a label and a target, so nothing is returned if either is
    // empty.
    if (selection.length == 0 || address.isEmpty())
        return std::nullopt;
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(makeLinkIn(region.text(), region.toLocal(selection), address));
}

TextEdit MarkdownEditing::setParagraphStyle(ParagraphStyle style, const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(setParagraphStyleIn(style, region.text(), region.toLocal(selection)));
}

TextEdit MarkdownEditing::toggleList(ListStyle style, const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(toggleListIn(style, region.text(), region.toLocal(selection)));
}

TextEdit MarkdownEditing::toggleQuote(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(toggleQuoteIn(region.text(), region.toLocal(selection)));
}

TextEdit MarkdownEditing::toggleCodeBlock(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.end());
    return region.toGlobal(toggleCodeBlockIn(region.text(), region.toLocal(selection)));
}

TextEdit MarkdownEditing::insertTable(const QString& text, TextRange selection) {
    selection = selectionWithin(text, selection);
    // The region is built around the start of the selection alone; its end plays no part in
    // choosing it.
    const EditingRegion region = EditingRegion::around(text, selection.location, selection.location);
    return region.toGlobal(insertTableIn(region.text(), region.toLocal(selection)));
}

std::optional<MarkdownEditing::SortedTasks> MarkdownEditing::sortTicked(const QString& text,
                                                                        qsizetype lineIndex) {
    const std::optional<EditingRegion> region = EditingRegion::aroundLine(text, lineIndex);
    if (!region)
        return std::nullopt;
    std::optional<SortedTasks> sorted = sortTickedIn(region->text(), region->localLine());
    // The result holds two things in local terms, the edit and the moved line, and both must be
    // mapped back before it leaves this function.
    if (sorted) {
        sorted->edit = region->toGlobal(sorted->edit);
        sorted->movedLine = region->toGlobal(sorted->movedLine);
    }
    return sorted;
}

// Shared line functions

MarkdownEditing::LineSpan MarkdownEditing::touchedLines(const MarkdownDocument& document,
                                                        TextRange selection) {
    const qsizetype first = document.lineIndex(selection.location);
    qsizetype end = selection.end();
    if (selection.length > 0) {
        const qsizetype endLine = document.lineIndex(end);
        if (endLine > first && document.lines()[endLine].range.location == end)
            end -= 1;
    }
    // Both indexes are inclusive, and the span holds at least one line, even for a caret.
    return {first, std::max(first, document.lineIndex(end))};
}

// Removes one step of indentation, or returns nothing when the line has none. The caret goes
// either to the line start or to where the content begins once the marker has shifted left by the
// removed units.
std::optional<TextEdit> MarkdownEditing::outdentLine(const QString& text, const MarkdownLine& line,
                                                     bool caretAtContent) {
    const QStringView lineText = QStringView(text).sliced(line.range.location, line.range.length);
    const qsizetype removed = outdentWidth(lineText);
    if (removed == 0)
        return std::nullopt;
    const qsizetype caret = caretAtContent ? line.markerRange.end() - removed : line.range.location;
    return TextEdit{{line.range.location, removed}, QString(), {caret, 0}};
}

// Return and new line below

std::optional<TextEdit> MarkdownEditing::newlineIn(const QString& text, TextRange selection) {
    // A non-empty selection gets no edit here, so the code below can treat the location as a
    // caret.
    if (selection.length > 0)
        return std::nullopt;
    const MarkdownDocument document(text);
    const qsizetype caret = selection.location;
    const qsizetype index = document.lineIndex(caret);
    const MarkdownLine& line = document.lines()[index];
    const QStringView lineText = document.text(line.range);
    const auto insert = [&](const QString& inserted) {
        return TextEdit{{caret, 0}, inserted, {caret + inserted.size(), 0}};
    };

    switch (line.kind.type) {
    case Type::code: {
        const QStringView whitespace = leadingWhitespace(lineText);
        // A code line without indentation has nothing to carry over, so no edit is offered.
        if (whitespace.isEmpty())
            return std::nullopt;
        return insert(u'\n' + whitespace.toString());
    }
    case Type::quote:
        // Before the end of the marker, continuing the quote would put a second marker in front of
        // the existing one.
        if (caret < line.markerRange.end())
            return std::nullopt;
        // Return on an empty quote line ends the quote: the marker is deleted and no line is
        // added.
        if (trimmed(document.text(line.contentRange)).isEmpty())
            return TextEdit{line.markerRange, QString(), {line.range.location, 0}};
        return insert(u'\n' + document.text(line.markerRange).toString());
    case Type::bullet:
    case Type::task:
    case Type::ordered:
        break;
    default:
        return std::nullopt;
    }

    if (caret < line.markerRange.end())
        return std::nullopt;
    // Return on an empty item steps out of the list rather than adding another item: a nested item
    // loses one step of indentation, and one at level 0 loses its marker and becomes a plain line.
    if (trimmed(document.text(line.contentRange)).isEmpty()) {
        if (line.level() == 0)
            return TextEdit{line.markerRange, QString(), {line.range.location, 0}};
        return outdentLine(text, line, true);
    }

    // The indentation is copied unit for unit, so the new item keeps the same mix of tabs and
    // spaces as the current one.
    const QString inserted = u'\n' + leadingWhitespace(lineText).toString() + nextMarker(line, lineText);
    if (line.kind.type != Type::ordered)
        return insert(inserted);

    // Items after a numbered one move up by one number, in the same edit.
    const QList<MarkdownLine>& lines = document.lines();
    QStringList walked;
    qsizetype last = index;
    // The new item takes the current number plus one, so the next sibling needs plus two. With "1.
    // a" above "2. b", Return after a inserts "2. " and rewrites b as "3. b".
    qint64 number = qint64(line.kind.number) + 2;
    for (qsizetype i = index + 1; i < lines.size(); ++i) {
        const MarkdownLine& next = lines[i];
        // The walk ends at the first line that is not a list item or is shallower than this one.
        // Deeper items and unnumbered siblings in between are copied as they are, but must be in
        // the replacement because the edit spans them.
        if (!next.kind.isList() || next.level() < line.level())
            break;
        const QStringView nextText = document.text(next.range);
        if (next.kind.type == Type::ordered && next.level() == line.level())
            walked.append(withNumber(nextText, number++));
        else
            walked.append(nextText.toString());
        last = i;
    }
    if (walked.isEmpty())
        return insert(inserted);
    // Text to the right of the caret moves to the new item. It lies inside the replaced range, so
    // it has to be written again between the new marker and the following items.
    const QString rest = QStringView(text).sliced(caret, line.range.end() - caret).toString();
    return TextEdit{{caret, lines[last].range.end() - caret},
                    inserted + rest + u'\n' + walked.join(u'\n'),
                    {caret + inserted.size(), 0}};
}

TextEdit MarkdownEditing::newLineBelowIn(const QString& text, TextRange selection) {
    const MarkdownDocument document(text);
    const qsizetype end = document.lines()[document.lineIndex(selection.end())].range.end();
    // Reuses the Return logic at the end of the last selected line, but accepts its edit only if
    // it adds a line there. On an empty item or quote newlineIn would remove the marker or outdent
    // instead; in that case a plain line break is inserted.
    if (const std::optional<TextEdit> edit = newlineIn(text, {end, 0});
        edit && edit->range.location == end && edit->replacement.startsWith(u'\n'))
        return *edit;
    return {{end, 0}, QStringLiteral("\n"), {end + 1, 0}};
}

// Indent, move, duplicate, delete

std::optional<TextEdit> MarkdownEditing::indentIn(const QString& text, TextRange selection, bool outdent) {
    const MarkdownDocument document(text);
    const LineSpan touched = touchedLines(document, selection);
    const bool several = touched.last > touched.first;
    QStringList rewritten;
    qsizetype firstChange = 0;
    qsizetype totalChange = 0;
    bool changed = false;
    for (qsizetype i = touched.first; i <= touched.last; ++i) {
        const QStringView lineText = document.text(document.lines()[i].range);
        // The change is in units, negative for outdenting. Empty lines are skipped when several
        // lines are indented, to avoid lines holding a lone tab, but a single empty line does get
        // its tab.
        const qsizetype change =
            outdent ? -outdentWidth(lineText) : (!several || !lineText.isEmpty() ? 1 : 0);
        if (change > 0)
            rewritten.append(u'\t' + lineText.toString());
        else
            rewritten.append(lineText.sliced(-change).toString());
        // The selection start lies in the first touched line, so that line's change alone shifts
        // it. The end comes after the changes of all touched lines and shifts by their total.
        if (i == touched.first)
            firstChange = change;
        totalChange += change;
        changed = changed || change != 0;
    }
    if (!changed)
        return std::nullopt;

    const MarkdownLine& first = document.lines()[touched.first];
    const MarkdownLine& last = document.lines()[touched.last];
    // The rewritten lines are joined with line feeds: a CR LF break before an end shortens the text.
    const auto joined = [&](qsizetype position) {
        return joinedPosition(text, first.range.location, last.range.end(), position);
    };
    // Outdenting with the caret inside the removed indentation would put it on the previous line,
    // so it stops at the line start.
    const qsizetype location = std::max(joined(selection.location) + firstChange, first.range.location);
    const qsizetype end = joined(selection.end()) + totalChange;
    const qsizetype length = selection.length == 0 ? 0 : std::max<qsizetype>(0, end - location);
    const TextEdit edit{{first.range.location, last.range.end() - first.range.location},
                        rewritten.join(u'\n'),
                        {location, length}};
    // An item that reaches a level with no earlier run to copy a number from starts at 1:
    // indenting b in "1. a", "2. b" gives it the number 1 under a.
    return renumberingLists(edit, text, 1);
}

std::optional<TextEdit> MarkdownEditing::moveLinesIn(const QString& text, TextRange selection, bool up) {
    const MarkdownDocument document(text);
    const QList<MarkdownLine>& lines = document.lines();
    const LineSpan touched = touchedLines(document, selection);
    const MarkdownLine& first = lines[touched.first];
    const bool list = first.kind.isList();
    const auto deeper = [&](qsizetype i) {
        return lines[i].kind.isList() && lines[i].level() > first.level();
    };

    // A list item takes the deeper items below it along, so its sub-items are not left under
    // another parent.
    LineSpan moving = touched;
    if (list)
        while (moving.last + 1 < lines.size() && deeper(moving.last + 1))
            ++moving.last;

    LineSpan other;
    if (up) {
        if (moving.first == 0)
            return std::nullopt;
        other = {moving.first - 1, moving.first - 1};
        if (list) {
            // Moving up must pass the previous item together with its sub-items, so the walk goes
            // back over deeper lines to the first one that is not deeper.
            qsizetype k = moving.first - 1;
            while (k > 0 && deeper(k))
                --k;
            other.first = k == 0 && deeper(0) ? moving.first - 1 : k;
        }
    } else {
        if (moving.last + 1 >= lines.size())
            return std::nullopt;
        other = {moving.last + 1, moving.last + 1};
        const MarkdownLine& next = lines[other.first];
        // Going down past a sibling skips its sub-items as well; otherwise the moved item would
        // land between the sibling and its children and adopt them.
        if (list && next.kind.isList() && next.level() == first.level())
            while (other.last + 1 < lines.size() && deeper(other.last + 1))
                ++other.last;
    }

    // Either direction is the same swap of two adjacent spans, so from here on just the order of
    // upper and lower matters.
    const LineSpan upper = up ? other : moving;
    const LineSpan lower = up ? moving : other;
    const qsizetype regionStart = lines[upper.first].range.location;
    const qsizetype regionEnd = lines[lower.last].range.end();
    const QString replacement = joinedLines(document, lower.first, lower.last) + u'\n' +
                                joinedLines(document, upper.first, upper.last);
    // Both blocks are joined with line feeds, so offsets inside the moving block lose a unit at each
    // CR LF break before them. The break after the block becomes the one that follows it now.
    const qsizetype movingStart = lines[moving.first].range.location;
    const qsizetype movingEnd = lines[moving.last].range.end();
    const qsizetype otherLength = joinedLines(document, other.first, other.last).size();
    const qsizetype movingLength = movingEnd - movingStart - pairsBetween(text, movingStart, movingEnd);
    // Moving up, the block starts where the region did. Moving down, it follows the other block
    // and the one line feed that joins them.
    const qsizetype newBlockStart = up ? regionStart : regionStart + otherLength + 1;
    const qsizetype breakAfter = up ? 1 : breakLength(text, regionEnd);
    const auto moved = [&](qsizetype position) {
        if (position <= movingEnd)
            return newBlockStart + joinedPosition(text, movingStart, movingEnd, position) - movingStart;
        // A position past the block comes from a selection that ended at the start of the next
        // line. It is placed after the block and its new break: for "a\nb" with {0, 2} selected,
        // moving down gives "b\na" and an end of 2 + 1 + 0 = 3, since no break follows at the end
        // of the text.
        return newBlockStart + movingLength + breakAfter;
    };
    const qsizetype newLength = text.size() - (regionEnd - regionStart) + replacement.size();
    const qsizetype location = std::clamp<qsizetype>(moved(selection.location), 0, newLength);
    const qsizetype end = std::clamp<qsizetype>(moved(selection.end()), location, newLength);
    const TextEdit edit{{regionStart, regionEnd - regionStart}, replacement, {location, end - location}};
    return renumberingLists(edit, text, std::nullopt);
}

TextEdit MarkdownEditing::duplicateLinesIn(const QString& text, TextRange selection) {
    const MarkdownDocument document(text);
    const LineSpan touched = touchedLines(document, selection);
    const QString copied = joinedLines(document, touched.first, touched.last);
    const qsizetype start = document.lines()[touched.first].range.location;
    const qsizetype end = document.lines()[touched.last].range.end();
    // The selection keeps its place in the copy, whose lines are joined with line feeds.
    const auto inCopy = [&](qsizetype position) {
        // The copy begins one unit after `end`, past the inserted line feed. The original lines
        // keep their breaks, so the correction applies to the offset within the copy alone.
        return end + 1 + joinedPosition(text, start, end, position) - start;
    };
    const qsizetype location = inCopy(selection.location);
    const TextEdit edit{{end, 0}, u'\n' + copied, {location, inCopy(selection.end()) - location}};
    return renumberingLists(edit, text, std::nullopt);
}

TextEdit MarkdownEditing::deleteLinesIn(const QString& text, TextRange selection) {
    const MarkdownDocument document(text);
    const LineSpan touched = touchedLines(document, selection);
    const qsizetype s = document.lines()[touched.first].range.location;
    const qsizetype t = document.lines()[touched.last].range.end();
    TextRange deleted;
    if (t < text.size()) {
        // The whole line break goes, both units of a CR LF pair.
        const qsizetype breakLength = text[t] == u'\r' && t + 1 < text.size() && text[t + 1] == u'\n' ? 2 : 1;
        deleted = {s, t + breakLength - s};
    } else if (s > 0) {
        // The last line has no break after it, so the one before it is removed instead; otherwise
        // an empty line would remain. The caret then ends up at the end of the previous line.
        const qsizetype breakLength = text[s - 1] == u'\n' && s > 1 && text[s - 2] == u'\r' ? 2 : 1;
        deleted = {s - breakLength, t - s + breakLength};
    } else {
        // The lines are the whole text, so there is no break on either side to remove.
        deleted = {0, t};
    }
    const TextEdit edit{deleted, QString(), {deleted.location, 0}};
    return renumberingLists(edit, text, std::nullopt);
}

// Renumbering

std::optional<MarkdownEditing::LineSpan> MarkdownEditing::listBlock(const MarkdownDocument& document,
                                                                    TextRange range) {
    const QList<MarkdownLine>& lines = document.lines();
    if (lines.isEmpty())
        return std::nullopt;
    LineSpan span{document.lineIndex(range.location), document.lineIndex(range.end())};
    // Numbers depend on neighbouring items, so the span grows over adjoining list lines in both
    // directions. Lines of the range itself are kept even if they are not list items;
    // forEachNumbered treats those as ends of runs.
    while (span.first > 0 && lines[span.first - 1].kind.isList())
        --span.first;
    while (span.last + 1 < lines.size() && lines[span.last + 1].kind.isList())
        ++span.last;
    // Without a numbered item there is nothing to renumber, and callers can stop early.
    for (qsizetype i = span.first; i <= span.last; ++i)
        if (lines[i].kind.type == Type::ordered)
            return span;
    return std::nullopt;
}

// Walks the span and works out the number each ordered item should have. `start` is asked about
// every numbered item, but its answer counts just for one that opens a run; later items continue
// from the previous number at their level. `renumbered` may be empty and is called where the
// expected number differs from the written one: "1.", "5." reports the second as 2.
void MarkdownEditing::forEachNumbered(const MarkdownDocument& document, LineSpan span,
                                      const StartCallback& start, const RenumberedCallback& renumbered) {
    std::vector<std::optional<qint64>> lastAt; // by level
    for (qsizetype i = span.first; i <= span.last; ++i) {
        const MarkdownLine& line = document.lines()[i];
        if (!line.kind.isList()) {
            // A line outside any list ends the runs at every level, so the next numbered item
            // opens a new one.
            lastAt.clear();
            continue;
        }
        const size_t level = size_t(line.level());
        // A shallower item ends the runs nested deeper, while the entry for its own level is kept
        // so that numbering continues across sub-items.
        if (lastAt.size() > level + 1)
            lastAt.resize(level + 1);
        if (line.kind.type != Type::ordered) {
            // A bullet or task breaks the numbered run at its own level; shallower runs go on.
            if (level < lastAt.size())
                lastAt[level].reset();
            continue;
        }
        if (lastAt.size() <= level)
            lastAt.resize(level + 1);
        const bool opens = !lastAt[level].has_value();
        const std::optional<int> answer = start(i, int(level), line.kind.number, opens);
        const qint64 expected = opens ? answer.value_or(line.kind.number) : *lastAt[level] + 1;
        lastAt[level] = expected;
        // Counting goes on in 64 bits, and the reported number is capped because the callback
        // takes an int.
        if (expected != line.kind.number && renumbered)
            renumbered(i, line.kind.number, int(std::min<qint64>(expected, INT_MAX)));
    }
}

// Returns an edit that does the given edit and corrects the list numbers around it in one step. It
// compares the runs before and after: the k-th run at a level starts with the number the k-th run
// there had before, and extra runs use `newRuns`, or keep their own first number when that is
// empty. Deleting the first line of "3. a", "4. b" therefore leaves "3. b".
TextEdit MarkdownEditing::renumberingLists(const TextEdit& edit, const QString& text,
                                           std::optional<int> newRuns) {
    const QString newText = edit.applied(text);
    const MarkdownDocument newDocument(newText);
    // In the new text the edit covers its replacement, so that length is used. For a deletion it
    // is zero, and the block is found from the line at that point.
    const std::optional<LineSpan> newBlock =
        listBlock(newDocument, {edit.range.location, edit.replacement.size()});
    if (!newBlock)
        return edit;

    std::map<int, QList<int>> openings; // level → numbers that opened runs in the old block
    const MarkdownDocument oldDocument(text);
    if (const std::optional<LineSpan> oldBlock = listBlock(oldDocument, edit.range)) {
        // This pass just records the opening numbers, in reading order per level. It changes
        // nothing, hence the empty second callback.
        forEachNumbered(oldDocument, *oldBlock,
                        [&](qsizetype, int level, int number, bool first) -> std::optional<int> {
                            if (first)
                                openings[level].append(number);
                            return std::nullopt;
                        },
                        {});
    }

    struct Change {
        TextRange range; // the digit run, in the new text
        QString digits;
    };
    std::vector<Change> changes;
    std::map<int, qsizetype> opened;
    forEachNumbered(
        newDocument, *newBlock,
        [&](qsizetype, int level, int, bool first) -> std::optional<int> {
            if (!first)
                return std::nullopt;
            // Counts the runs opened so far at this level, which gives this one its place in the
            // list of old openings.
            const qsizetype k = opened[level]++;
            if (const auto it = openings.find(level); it != openings.end() && k < it->second.size())
                return it->second[k];
            return newRuns;
        },
        [&](qsizetype index, int, int newNumber) {
            const MarkdownLine& line = newDocument.lines()[index];
            const TextRange digits = numberRange(newDocument.text(line.range));
            changes.push_back(
                {{line.range.location + digits.location, digits.length}, QString::number(newNumber)});
        });
    if (changes.empty())
        return edit;

    QString finalText = newText;
    qsizetype growth = 0;
    // Replacing from the back keeps the earlier ranges valid, since new digits may be longer or
    // shorter than the old, as when 9 becomes 10.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        finalText.replace(it->range.location, it->range.length, it->digits);
        growth += it->digits.size() - it->range.length;
    }
    // S and E bound the edit and the number changes in the new text. Subtracting g gives the end
    // in the old text, adding growth the end in the final text. For "3. a\n4. b" with the first
    // line deleted, g is -5, S is 0 and E is 1, so old units 0 to 6 are replaced by "3".
    const qsizetype g = edit.replacement.size() - edit.range.length;
    const qsizetype S = std::min(edit.range.location, changes.front().range.location);
    const qsizetype E = std::max(edit.range.location + edit.replacement.size(), changes.back().range.end());
    const auto moved = [&](qsizetype position) {
        for (const Change& change : changes)
            if (change.range.location < position)
                position += change.digits.size() - change.range.length;
        return position;
    };
    const qsizetype start = moved(edit.selection.location);
    const qsizetype end = moved(edit.selection.end());
    // The location is clamped first, because the room left for the length depends on it.
    const qsizetype location = std::clamp<qsizetype>(start, 0, finalText.size());
    const qsizetype length = std::clamp<qsizetype>(end - start, 0, finalText.size() - location);
    return TextEdit{{S, E - g - S}, finalText.mid(S, E + growth - S), {location, length}};
}

} // namespace brindlet
