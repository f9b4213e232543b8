/*
 * Reads pipe-table and box-drawn lines into a grid of cell texts, edits that grid and writes it
 * back as an aligned pipe table. Both readers give up at a line that does not fit; otherwise their
 * rows go to the constructor, which pads them to a rectangle. The column edits rely on that
 * rectangle, while markdown() restores it on a copy before writing. Cell texts are held unescaped:
 * splitRow takes the backslash before a "|" away and markdown() puts it back. insertRow and
 * deleteRow count body rows from 0, whereas cell and setCell count the header as row 0.
 */
#include "core/Markdown/MarkdownTable.h"

#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/PipeRowShape.h"
#include "core/Markdown/TextUnits.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace brindlet {

using namespace textunits;

namespace {

// Width in characters (grapheme clusters), not UTF-16 units.
qsizetype characterCount(const QString& text) {
    bool simple = true;
    for (QChar c : text) {
        // Units below U+0300 include no combining marks and no surrogates, so text made only of
        // them is measured by its size, without the slower boundary finder.
        if (c.unicode() >= 0x300) {
            simple = false;
            break;
        }
    }
    if (simple)
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and returns -1 past the end, so each positive result closes one
    // cluster: "e" followed by U+0301 counts 1, though its size is 2.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QStringList trimmedAll(const QStringList& cells) {
    QStringList out;
    out.reserve(cells.size());
    for (const QString& cell : cells)
        out.append(trimmed(cell).toString());
    return out;
}

MarkdownTable::Alignment alignmentOfDelimiter(QStringView cell) {
    const QStringView text = trimmed(cell);
    const bool starts = text.startsWith(u':');
    const bool ends = text.endsWith(u':');
    // Both ends are tested first, because ":-:" would also pass the test for left.
    if (starts && ends)
        return MarkdownTable::Alignment::center;
    if (starts)
        return MarkdownTable::Alignment::left;
    if (ends)
        return MarkdownTable::Alignment::right;
    return MarkdownTable::Alignment::none;
}

} // namespace

// Absent alignments start as an empty list, which normalize() fills with none.
MarkdownTable::MarkdownTable(QStringList header, std::optional<QList<Alignment>> alignments,
                             QList<QStringList> rows)
    : header(std::move(header)), alignments(alignments.value_or(QList<Alignment>{})), rows(std::move(rows)) {
    normalize();
}

// Makes the table rectangular without dropping a cell: the widest row sets the width. A header of
// 2 cells over a row of 3 gains an empty third cell, and a table without cells still gets one
// column.
void MarkdownTable::normalize() {
    qsizetype width = std::max<qsizetype>(1, header.size());
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    while (header.size() < width)
        header.append(QString());
    for (QStringList& row : rows)
        while (row.size() < width)
            row.append(QString());
    // Cuts surplus alignments as well as filling missing ones, so there is exactly one per column.
    alignments.resize(width, Alignment::none);
}

const QString& MarkdownTable::verticals() {
    static const QString characters = QStringLiteral("│┃║|");
    return characters;
}

bool MarkdownTable::isVertical(char16_t c) {
    return c == u'|' || c == u'│' || c == u'┃' || c == u'║';
}

QString MarkdownTable::rawValue(Alignment alignment) {
    switch (alignment) {
    case Alignment::none:
        return QStringLiteral("none");
    case Alignment::left:
        return QStringLiteral("left");
    case Alignment::center:
        return QStringLiteral("center");
    case Alignment::right:
        return QStringLiteral("right");
    }
    return QStringLiteral("none");
}

// Compares with the output of rawValue, so the spellings stay in one place; the match is exact,
// including case.
std::optional<MarkdownTable::Alignment> MarkdownTable::alignmentFromRawValue(QStringView rawValue) {
    for (Alignment a : {Alignment::none, Alignment::left, Alignment::center, Alignment::right})
        if (rawValue == MarkdownTable::rawValue(a))
            return a;
    return std::nullopt;
}

// Expects a line already trimmed, since the outer pipes are looked for at its very ends. "| a | b
// |" is first cut into "", " a ", " b " and "", then loses the blank outer pieces and gives "a"
// and "b".
QStringList MarkdownTable::splitRow(QStringView line) {
    QStringList cells;
    QString cell;
    const bool anyPipe = PipeRowShape::scan(
        line, [&](char16_t c) { cell.append(QChar(c)); },
        [&](qsizetype) {
            cells.append(cell);
            cell.clear();
        });
    cells.append(cell);
    // Escaped pipes and pipes in backticks count here too, so "a \| b" gives the single cell "a |
    // b" and not an empty list.
    if (!anyPipe)
        return {};
    if (line.startsWith(u'|') && isBlankText(cells.first()))
        cells.removeFirst();
    // An escaped pipe at the end is cell text and closes nothing. A line that is just "|" loses
    // both of its blank pieces and gives an empty list, like a line without pipes.
    if (!cells.isEmpty() && line.endsWith(u'|') && !line.endsWith(u"\\|") && isBlankText(cells.last()))
        cells.removeLast();
    return trimmedAll(cells);
}

// Each cell must be dashes once the colons at its ends are gone: "---" and ":--:" pass, while ":"
// leaves nothing and "-:-" keeps a colon inside, so both fail. One failing cell rejects the row.
bool MarkdownTable::isDelimiterRow(const QStringList& cells) {
    if (cells.isEmpty())
        return false;
    for (const QString& cell : cells) {
        QStringView text = trimmed(cell);
        while (text.startsWith(u':'))
            text = text.sliced(1);
        while (text.endsWith(u':'))
            text.chop(1);
        if (text.isEmpty())
            return false;
        for (QChar c : text)
            if (c != u'-')
                return false;
    }
    return true;
}

bool MarkdownTable::isBorderLine(QStringView line) {
    const QStringView text = trimmed(line);
    if (text.isEmpty())
        return false;
    bool anyNonVertical = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!MarkdownDocument::isBoxCharacter(u) && u != u'+' && u != u'-' && u != u'=' && u != u':')
            return false;
        // At least one unit must be something other than a vertical, so a run of verticals alone
        // is no border.
        if (!isVertical(u))
            anyNonVertical = true;
    }
    return anyNonVertical;
}

std::optional<MarkdownTable> MarkdownTable::fromMarkdownLines(const QStringList& lines) {
    if (lines.size() < 2)
        return std::nullopt;
    QList<QStringList> split;
    split.reserve(lines.size());
    for (const QString& line : lines) {
        split.append(splitRow(trimmed(line)));
        // A single line without cells rejects the whole block.
        if (split.last().isEmpty())
            return std::nullopt;
    }
    // Only the first delimiter row is looked for; it marks a header when it is the second line.
    // Found anywhere else, it is treated as ordinary cells below.
    qsizetype delimiter = -1;
    for (qsizetype i = 0; i < split.size(); ++i) {
        if (isDelimiterRow(split[i])) {
            delimiter = i;
            break;
        }
    }
    if (delimiter == 1) {
        QList<Alignment> alignments;
        for (const QString& cell : split[1])
            alignments.append(alignmentOfDelimiter(cell));
        // The delimiter row is left out of the body; its information lives on in the alignments.
        return MarkdownTable(split[0], alignments, split.mid(2));
    }
    // Without a delimiter row the demands are stricter, so that prose containing a pipe is not
    // taken for a table: each line must start with "|" and have two cells or more. The first line
    // then becomes the header.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView text = trimmed(lines[i]);
        if (!text.startsWith(u'|') || text.size() < 2 || split[i].size() < 2)
            return std::nullopt;
    }
    return MarkdownTable(split[0], std::nullopt, split.mid(1));
}

std::optional<MarkdownTable> MarkdownTable::fromBoxLines(const QStringList& lines) {
    QList<QStringList> found;
    for (const QString& line : lines) {
        // Borders are skipped wherever they stand, so each remaining line becomes one row.
        if (isBorderLine(line))
            continue;
        const QStringView text = trimmed(line);
        if (text.isEmpty() || !isVertical(text.front().unicode()))
            return std::nullopt;
        QStringList cells;
        // Starts after the opening vertical; each further vertical closes a cell. Backslashes and
        // backticks have no special meaning here, unlike in splitRow.
        qsizetype start = 1;
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (isVertical(text[i].unicode())) {
                cells.append(trimmed(text.sliced(start, i - start)).toString());
                start = i + 1;
            }
        }
        // Text after the last vertical is kept as a cell, so "│ a │ b" reads the same as "│ a │ b
        // │".
        const QStringView rest = text.sliced(start);
        if (!isBlankText(rest))
            cells.append(trimmed(rest).toString());
        if (cells.size() < 2)
            return std::nullopt;
        found.append(cells);
    }
    // A header and at least one body row are needed.
    if (found.size() < 2)
        return std::nullopt;
    return MarkdownTable(found[0], std::nullopt, found.mid(1));
}

QStringList MarkdownTable::newTableHeader() {
    QStringList header;
    for (int n : {1, 2})
        //: Notes: the heading of a new table’s column, with its number
        header.append(QCoreApplication::translate("MarkdownTable", "Column %1").arg(n));
    return header;
}

QString MarkdownTable::newTableMarkdown() {
    return MarkdownTable(newTableHeader(), std::nullopt, {QStringList{QString(), QString()}}).markdown();
}

QString MarkdownTable::markdown() const {
    MarkdownTable table = *this;
    // The fields are public and may have been changed to unequal widths, while the loops below
    // index each row and the alignments by every column.
    table.normalize();
    const auto escape = [](QString& text) {
        // Escaping comes before measuring, so the added backslash counts towards the width: "a|b"
        // takes 4 characters. A line feed would break the row in two and becomes a space.
        text.replace(u'|', QStringLiteral("\\|"));
        text.replace(u'\n', u' ');
    };
    for (QString& cell : table.header)
        escape(cell);
    for (QStringList& row : table.rows)
        for (QString& cell : row)
            escape(cell);

    const qsizetype columns = table.columnCount();
    // Three is the least width at which the centered delimiter ":-:" still has a dash.
    QList<qsizetype> widths(columns, 3);
    for (qsizetype c = 0; c < columns; ++c) {
        widths[c] = std::max(widths[c], characterCount(table.header[c]));
        for (const QStringList& row : table.rows)
            widths[c] = std::max(widths[c], characterCount(row[c]));
    }

    const auto line = [&](const QStringList& cells) {
        QString out = QStringLiteral("| ");
        for (qsizetype c = 0; c < columns; ++c) {
            if (c > 0)
                out += QStringLiteral(" | ");
            const qsizetype spaces = widths[c] - characterCount(cells[c]);
            qsizetype before = 0;
            if (table.alignments[c] == Alignment::right)
                before = spaces;
            else if (table.alignments[c] == Alignment::center)
                before = spaces / 2;
            out += QString(before, u' ') + cells[c] + QString(spaces - before, u' ');
        }
        return out + QStringLiteral(" |");
    };

    QStringList delimiter;
    for (qsizetype c = 0; c < columns; ++c) {
        // Each delimiter cell is built to the full column width, so line() adds no padding to it.
        const qsizetype n = widths[c];
        switch (table.alignments[c]) {
        case Alignment::none:
            delimiter.append(QString(n, u'-'));
            break;
        case Alignment::left:
            delimiter.append(u':' + QString(n - 1, u'-'));
            break;
        case Alignment::right:
            delimiter.append(QString(n - 1, u'-') + u':');
            break;
        case Alignment::center:
            delimiter.append(u':' + QString(n - 2, u'-') + u':');
            break;
        }
    }

    // The delimiter goes second, where fromMarkdownLines expects it.
    QStringList lines{line(table.header), line(delimiter)};
    for (const QStringList& row : table.rows)
        lines.append(line(row));
    return lines.join(u'\n');
}

void MarkdownTable::insertRow(qsizetype at) {
    // An index outside the body goes to the nearest end: 5 in a table of 2 body rows appends.
    at = std::clamp<qsizetype>(at, 0, rows.size());
    rows.insert(at, QStringList(columnCount()));
}

// The header cannot be deleted this way, and an index outside the body changes nothing.
void MarkdownTable::deleteRow(qsizetype at) {
    if (at >= 0 && at < rows.size())
        rows.removeAt(at);
}

void MarkdownTable::insertColumn(qsizetype at) {
    at = std::clamp<qsizetype>(at, 0, columnCount());
    header.insert(at, QString());
    alignments.insert(at, Alignment::none);
    // Relies on the body rows being as wide as the header, as normalize() leaves them.
    for (QStringList& row : rows)
        row.insert(at, QString());
}

void MarkdownTable::deleteColumn(qsizetype at) {
    // The last column stays, so the table keeps at least one.
    if (columnCount() <= 1 || at < 0 || at >= columnCount())
        return;
    header.removeAt(at);
    alignments.removeAt(at);
    for (QStringList& row : rows)
        row.removeAt(at);
}

QString MarkdownTable::cell(qsizetype row, qsizetype column) const {
    // rowCount() includes the header and is at least 1, so there is a row to clamp to even without
    // a body.
    row = std::clamp<qsizetype>(row, 0, rowCount() - 1);
    column = std::clamp<qsizetype>(column, 0, columnCount() - 1);
    const QStringList& cells = row == 0 ? header : rows[row - 1];
    // A row shorter than the header reads as empty in its missing cells; setCell leaves such cells
    // alone.
    return column < cells.size() ? cells[column] : QString();
}

void MarkdownTable::setCell(qsizetype row, qsizetype column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QStringList& cells = row == 0 ? header : rows[row - 1];
    if (column < cells.size())
        cells[column] = text;
}

QDebug operator<<(QDebug debug, const MarkdownTable& table) {
    // Restores the stream's settings on return, so nospace() does not affect what the caller
    // prints next.
    const QDebugStateSaver saver(debug);
    QStringList alignments;
    for (MarkdownTable::Alignment alignment : table.alignments)
        alignments.append(MarkdownTable::rawValue(alignment));
    debug.nospace() << "MarkdownTable(header " << table.header << ", alignments " << alignments << ", rows "
                    << table.rows << ')';
    return debug;
}

} // namespace brindlet
