/*
 * Finds where the separators, cell texts and padding of a table block lie in the document, and
 * maps a position back to a cell. rows() sorts the lines into kinds and has split() cut all but
 * the borders of box-drawn tables; cell() searches the rows it is given. Separators are found with
 * the same scan and vertical test that MarkdownTable uses.
 */
#include "core/Markdown/TableLayout.h"

#include "core/Markdown/MarkdownTable.h"
#include "core/Markdown/PipeRowShape.h"
#include "core/Markdown/TextUnits.h"

#include <algorithm>

namespace brindlet {

using namespace textunits;

namespace {

// In "| a | b |" the separators are at 0, 4 and 8; the segments outside them are empty, and the
// cells lie at 2 and 6, each with a space of padding on both sides.
TableRow split(QStringView text, TextRange range, bool boxDrawn) {
    const QStringView line = text.sliced(range.location, range.length);
    const qsizetype n = line.size();
    QList<qsizetype> separators;
    const auto separator = [&](qsizetype i) { separators.append(i); };
    if (boxDrawn) {
        for (qsizetype i = 0; i < n; ++i)
            if (MarkdownTable::isVertical(line[i].unicode()))
                separator(i);
    } else {
        PipeRowShape::scan(
            line, [](char16_t) {}, separator);
    }

    qsizetype first = 0;
    while (first < n && isSpaceOrTab(line[first].unicode()))
        ++first;
    qsizetype last = n - 1;
    while (last >= 0 && isSpaceOrTab(line[last].unicode()))
        --last;
    const bool leading = !separators.isEmpty() && separators.first() == first;
    // A lone separator counts as leading only, so the line "|" still gets one empty cell after it.
    const bool trailing =
        !separators.isEmpty() && separators.last() == last && !(separators.size() == 1 && leading);

    TableRow row;
    row.kind = TableRow::Kind::body;
    row.range = range;
    const auto add = [&](QList<TextRange>& to, qsizetype from, qsizetype upTo) {
        if (upTo > from)
            to.append({range.location + from, upTo - from});
    };
    // The bounds -1 and n stand for separators just outside the line, so each segment runs from
    // one bound plus 1 up to the next.
    QList<qsizetype> bounds{-1};
    bounds.append(separators);
    bounds.append(n);
    const qsizetype segments = bounds.size() - 1;
    for (qsizetype s = 0; s < segments; ++s) {
        const qsizetype a = bounds[s];
        const qsizetype from = a + 1;
        const qsizetype to = bounds[s + 1];
        if ((s == 0 && leading) || (s == segments - 1 && trailing)) {
            add(row.padding, from, to);
            continue;
        }
        qsizetype textStart = from;
        while (textStart < to && isSpaceOrTab(line[textStart].unicode()))
            ++textStart;
        qsizetype textEnd = to;
        while (textEnd > textStart && isSpaceOrTab(line[textEnd - 1].unicode()))
            --textEnd;
        if (textEnd > textStart) {
            add(row.padding, from, textStart);
            row.cells.append({range.location + textStart, textEnd - textStart});
            add(row.padding, textEnd, to);
        } else {
            // An empty cell gets a zero-length range one unit after its separator where there is
            // room: in "|   |" it is at 2, in "||" at 1.
            const qsizetype at = std::min(a + 2, to);
            add(row.padding, from, at);
            row.cells.append({range.location + at, 0});
            add(row.padding, at, to);
        }
    }
    for (qsizetype s : separators)
        row.separators.append({range.location + s, 1});
    return row;
}

} // namespace

bool TableLayout::isBorder(QStringView line) {
    return MarkdownTable::isBorderLine(line);
}

QList<TableRow> TableLayout::rows(const MarkdownBlock& block, const MarkdownDocument& document) {
    if (block.kind.type != MarkdownBlock::Kind::Type::table)
        return {};
    const QList<MarkdownLine>& lines = document.lines();
    const bool boxDrawn = block.kind.boxDrawn;
    // A block from another document is cut to this one's lines.
    const qsizetype firstLine = std::clamp<qsizetype>(block.lines.first, 0, lines.size());
    const qsizetype lastLine = std::min<qsizetype>(block.lines.last, lines.size() - 1);
    QList<TableRow> result;
    bool headerSeen = false;
    for (qsizetype index = firstLine; index <= lastLine; ++index) {
        const qsizetype i = index - firstLine;
        const TextRange range = lines[index].range;
        const QStringView lineText = document.text(range);
        if (boxDrawn && isBorder(lineText)) {
            TableRow border;
            border.kind = TableRow::Kind::border;
            border.range = range;
            result.append(border);
            continue;
        }
        // Takes the whole document text, so that the ranges come out absolute.
        TableRow row = split(document.string(), range, boxDrawn);
        // Only the second line of a pipe table can be the delimiter, as in fromMarkdownLines.
        if (!boxDrawn && i == 1 && PipeRowShape::of(trimmed(lineText)).delimiter) {
            row.kind = TableRow::Kind::delimiter;
        } else {
            // The first content line is the header, even when a border precedes it.
            row.kind = headerSeen ? TableRow::Kind::body : TableRow::Kind::header;
            headerSeen = true;
        }
        result.append(row);
    }
    return result;
}

std::optional<TableLayout::CellIndex> TableLayout::cell(qsizetype position, const QList<TableRow>& rows) {
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        if (!row.isContent() || !row.range.holds(position))
            continue;
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            // A cell reaches up to the next separator or the row's end, padding included. In "| a
            // | b |" positions 0 to 4 give column 0 and 5 to 8 column 1.
            qsizetype bound = row.range.end();
            for (const TextRange& separator : row.separators) {
                if (separator.location >= row.cells[c].end()) {
                    bound = separator.location;
                    break;
                }
            }
            if (bound >= position)
                return CellIndex{r, c};
        }
        // A position after the closing separator belongs to the last cell. split() gives each row
        // at least one cell, so the column is not negative.
        return CellIndex{r, row.cells.size() - 1};
    }
    return std::nullopt;
}

} // namespace brindlet
