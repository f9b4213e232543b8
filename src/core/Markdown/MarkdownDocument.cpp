/*
 * Splits a text into lines, gives each line a kind with its marker and content ranges, and gathers
 * lines into code, table and diagram blocks. The constructor does this in passes over the same
 * list of lines: fences first, which also classifies the lines outside code, then lone quote
 * marks, then tables. The order matters, since the quote pass reads the kinds set before it and
 * the table pass skips code blocks and overwrites the kinds of the rows it claims. The blocks are
 * sorted at the end because block() searches them by halving.
 */
#include "core/Markdown/MarkdownDocument.h"

#include "core/Markdown/MarkdownTable.h"
#include "core/Markdown/PipeRowShape.h"
#include "core/Markdown/TextUnits.h"
#include "core/Markdown/UnitScan.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

namespace brindlet {

using namespace textunits;
using Type = LineKind::Type;

namespace {

// A block marker (heading, quote, fence) may be indented by up to three spaces.
constexpr qsizetype maximumMarkerIndent = 3;
constexpr qsizetype minimumFenceLength = 3;
constexpr qsizetype maximumHeadingLevel = 6;
constexpr qsizetype minimumRuleMarks = 3;
constexpr qsizetype maximumOrderedDigits = 9; // so that the number fits an int
constexpr qsizetype bulletMarkerLength = 2;   // "- "
constexpr qsizetype taskMarkerLength = 6;     // "- [ ] "
// A pipe row needs two units, a table two rows; a row without a leading "|" needs two cells.
constexpr qsizetype minimumPipeRowLength = 2;
constexpr qsizetype minimumRowCells = 2;
constexpr qsizetype minimumTableRows = 2;

// Every box character lies in U+2500…U+257F, so one bit per code point of that block answers the test.
const std::bitset<128>& boxCharacterBits() {
    static const std::bitset<128> bits = [] {
        std::bitset<128> b;
        for (QChar c : MarkdownDocument::boxCharacters())
            b.set(c.unicode() - 0x2500);
        return b;
    }();
    return bits;
}

// Expects trimmed text. The shortest border is "+-+"; "=" and ":" count only after the opening
// "+-".
bool isPlusBorder(QStringView trimmedText) {
    if (!trimmedText.startsWith(u"+-") || !trimmedText.endsWith(u'+'))
        return false;
    for (QChar c : trimmedText)
        if (c != u'+' && c != u'-' && c != u'=' && c != u':')
            return false;
    return true;
}

// Drops whatever marker classify() found: the line's marker becomes empty and its content the
// whole line. A table's first row "- a | b" was a bullet until then.
void makePlain(MarkdownLine& line, Type type) {
    line.kind = LineKind::of(type);
    line.markerRange = {line.range.location, 0};
    line.contentRange = line.range;
}

// A line's block marker: its kind and how many units from the line's start it takes.
struct Marker {
    LineKind kind;
    qsizetype length = 0;
};

// A non-blank line as the marker readers see it.
struct MarkerScan {
    QStringView text;                     // the whole line
    MarkdownDocument::Indentation indent; // its leading tabs and spaces
    QStringView rest;                     // the line after them; never empty
    // Past the end this gives 0, which is no marker character, so the readers can look ahead
    // without checking the length.
    char16_t at(qsizetype i) const { return i < rest.size() ? rest[i].unicode() : 0; }
    qsizetype in() const { return indent.length; }
};

// "# " to "###### ", and the blanks after it.
std::optional<Marker> headingMarker(const MarkerScan& line) {
    if (line.in() > maximumMarkerIndent || line.at(0) != u'#')
        return std::nullopt;
    qsizetype hashes = 0;
    while (line.at(hashes) == u'#')
        ++hashes;
    // Seven hashes are no heading, nor is "#" with nothing behind it, as at() then gives 0 and not
    // a blank.
    if (hashes > maximumHeadingLevel || !isSpaceOrTab(line.at(hashes)))
        return std::nullopt;
    // The blanks belong to the marker: "##  a" has a marker of 4 units and its content starts at
    // the "a".
    qsizetype end = line.in() + hashes;
    while (end < line.text.size() && isSpaceOrTab(line.text[end].unicode()))
        ++end;
    return Marker{LineKind::heading(int(hashes)), end};
}

// Three or more of one of "-", "*", "_" and nothing else but blanks: the whole line is the marker.
std::optional<Marker> ruleMarker(const MarkerScan& line) {
    const char16_t first = line.at(0);
    if (first != u'-' && first != u'*' && first != u'_')
        return std::nullopt;
    qsizetype count = 0;
    for (QChar c : line.rest) {
        if (isSpaceOrTab(c.unicode()))
            continue;
        if (c != first)
            return std::nullopt;
        ++count;
    }
    if (count < minimumRuleMarks)
        return std::nullopt;
    // The content range of a rule is therefore empty.
    return Marker{LineKind::of(Type::rule), line.text.size()};
}

// "- ", "* " or "+ ", and a task's "[ ] " or "[x] " after it.
std::optional<Marker> bulletMarker(const MarkerScan& line) {
    const char16_t bullet = line.at(0);
    if ((bullet != u'-' && bullet != u'*' && bullet != u'+') || line.at(1) != u' ')
        return std::nullopt;
    // In "- [x] a" the box character is at 3 and the marker takes 6 units. Without the space after
    // "]" the line is a plain bullet whose content starts with "[".
    const char16_t box = line.at(3);
    const bool isTask = line.at(2) == u'[' && (box == u' ' || box == u'x' || box == u'X') &&
                        line.at(4) == u']' && line.at(5) == u' ';
    if (isTask)
        return Marker{LineKind::task(line.indent.level, box != u' '), line.in() + taskMarkerLength};
    return Marker{LineKind::bullet(line.indent.level), line.in() + bulletMarkerLength};
}

// Up to nine digits, then "." or ")" and a space.
std::optional<Marker> orderedMarker(const MarkerScan& line) {
    qsizetype digits = 0;
    while (isAsciiDigit(line.at(digits)))
        ++digits;
    if (digits == 0 || digits > maximumOrderedDigits)
        return std::nullopt;
    const char16_t delimiter = line.at(digits);
    if ((delimiter != u'.' && delimiter != u')') || line.at(digits + 1) != u' ')
        return std::nullopt;
    bool ok = false;
    const int number = line.rest.first(digits).toInt(&ok);
    // The two extra units are the delimiter and its space. "  12. a" gets level 1, number 12 and a
    // marker of 2 + 2 + 2 = 6 units.
    return Marker{LineKind::ordered(line.indent.level, ok ? number : 1), line.in() + digits + 2};
}

// "> ", or a ">" alone.
std::optional<Marker> quoteMarker(const MarkerScan& line) {
    if (line.in() > maximumMarkerIndent || line.at(0) != u'>')
        return std::nullopt;
    if (line.rest.size() == 1)
        return Marker{LineKind::of(Type::quote), line.in() + 1};
    if (line.at(1) == u' ')
        return Marker{LineKind::of(Type::quote), line.in() + 2};
    // A ">" directly followed by text is no quote.
    return std::nullopt;
}

// Which lines lie in code blocks.
std::vector<char> codeLines(const QList<MarkdownBlock>& blocks, qsizetype lineCount) {
    // The fence lines count as code too, since a block's lines include them. This has to run
    // before table blocks are added, as it marks the lines of every block it is given.
    std::vector<char> inCode(size_t(lineCount), 0);
    for (const MarkdownBlock& block : blocks)
        for (qsizetype i = block.lines.first; i <= block.lines.last; ++i)
            inCode[size_t(i)] = 1;
    return inCode;
}

// What a line outside code may be in a table or a box drawing.
struct TableLineShape {
    bool box = false;          // holds a box character or is a "+-…+" border
    bool rowCandidate = false; // may be a pipe-table row: starts with "|" or has two cells
    bool strictRow = false;    // starts with "|" and has two cells
    bool delimiter = false;    // a delimiter row, "|---|:--:|"
    // One row without cells rules out a table for every start above it in the same run.
    bool hasCells = false;
};

TableLineShape tableLineShape(QStringView lineText) {
    bool hasPipe = false;
    bool hasBox = false;
    for (QChar ch : lineText) {
        hasPipe = hasPipe || ch == u'|';
        hasBox = hasBox || MarkdownDocument::isBoxCharacter(ch.unicode());
    }
    const QStringView t = trimmed(lineText);
    TableLineShape shape;
    // isBoxLine() makes the same test for a single line; the two have to agree.
    shape.box = !t.isEmpty() && (hasBox || isPlusBorder(t));
    if (hasPipe && t.size() >= minimumPipeRowLength) {
        // The row is only parsed when the line holds a pipe, which spares most of the work on
        // ordinary text.
        const PipeRowShape row = PipeRowShape::of(t);
        shape.rowCandidate = t.startsWith(u'|') || row.cells >= minimumRowCells;
        shape.hasCells = row.cells > 0;
        shape.delimiter = row.delimiter;
        shape.strictRow = t.startsWith(u'|') && row.cells >= minimumRowCells;
    }
    return shape;
}

// One pass over the text finds the lines with a table mark; only those are looked at.
std::vector<TableLineShape> tableLineShapes(const QString& string, const QList<MarkdownLine>& lines,
                                            const std::vector<char>& inCode) {
    // Lines without a table mark, and lines in code, keep the empty shape. That is also what ends
    // a pipe run at a code block.
    std::vector<TableLineShape> shapes(size_t(lines.size()));
    const char16_t* d = QStringView(string).utf16();
    const qsizetype length = string.size();
    qsizetype i = 0; // the line of the latest hit; hits come in text order
    for (qsizetype hit = unitscan::findTableMark(d, 0, length); hit < length;) {
        while (lines[i].range.end() < hit)
            ++i;
        const TextRange range = lines[i].range;
        // Searching on from the line's end means a line with many pipes is shaped once.
        hit = unitscan::findTableMark(d, range.end(), length);
        if (!inCode[size_t(i)])
            shapes[size_t(i)] = tableLineShape(QStringView(string).sliced(range.location, range.length));
    }
    return shapes;
}

// A run of consecutive row candidates. Every start inside one run ends at the same line, so the run
// is measured once and each start is judged in constant time, as MarkdownTable::fromMarkdownLines
// would judge it.
class PipeRun {
public:
    // Keeps a reference, so the shapes must outlive the run and stay unchanged.
    explicit PipeRun(const std::vector<TableLineShape>& shapes) : m_shapes(shapes) {}

    bool covers(qsizetype line) const { return line >= m_first && line <= m_last; }
    qsizetype last() const { return m_last; }

    // Expects first to be a row candidate and replaces the run measured before.
    void measure(qsizetype first) {
        const auto lineCount = qsizetype(m_shapes.size());
        m_first = first;
        m_last = first;
        while (m_last + 1 < lineCount && shape(m_last + 1).rowCandidate)
            ++m_last;
        const size_t length = size_t(m_last - m_first + 1);
        // One entry more than the run has lines, so that k + 1 is valid for the last line. The
        // value m_last + 1 means that no such line follows.
        m_nextWithoutCells.assign(length + 1, m_last + 1);
        m_nextLoose.assign(length + 1, m_last + 1);
        m_nextDelimiter.assign(length + 1, m_last + 1);
        for (qsizetype i = m_last; i >= m_first; --i) {
            const size_t k = size_t(i - m_first);
            m_nextWithoutCells[k] = shape(i).hasCells ? m_nextWithoutCells[k + 1] : i;
            m_nextLoose[k] = shape(i).strictRow ? m_nextLoose[k + 1] : i;
            m_nextDelimiter[k] = shape(i).delimiter ? i : m_nextDelimiter[k + 1];
        }
    }

    // A table runs from first to the run's end when every row has cells and either a delimiter row
    // follows the first or every row is strict.
    bool startsTable(qsizetype first) const {
        const size_t k = size_t(first - m_first);
        if (m_last - first + 1 < minimumTableRows || m_nextWithoutCells[k] <= m_last)
            return false;
        if (m_nextDelimiter[k] == first + 1)
            return true;
        return m_nextLoose[k] > m_last;
    }

private:
    const TableLineShape& shape(qsizetype line) const { return m_shapes[size_t(line)]; }

    const std::vector<TableLineShape>& m_shapes;
    // With both at -1 the run covers no line, so the first candidate gets measured.
    qsizetype m_first = -1;
    qsizetype m_last = -1;
    // For each line of the run, the next line at or after it without cells, not strict, a delimiter.
    std::vector<qsizetype> m_nextWithoutCells, m_nextLoose, m_nextDelimiter;
};

// A fence starts within the marker indent; anything else needs no closer look.
bool mayBeFence(QStringView line) {
    // Three spaces and the mark make four units to look at. A yes here is only a hint; fence()
    // decides.
    const qsizetype reach = std::min(maximumMarkerIndent + 1, line.size());
    for (qsizetype k = 0; k < reach; ++k) {
        const QChar c = line[k];
        if (c == u'`' || c == u'~')
            return true;
        if (c != u' ')
            return false;
    }
    return false;
}

} // namespace

const QString& MarkdownDocument::boxCharacters() {
    // A character added here must lie in U+2500…U+257F, or filling the bit table throws.
    static const QString characters = QStringLiteral("─━│┃┌┐└┘├┤┬┴┼╭╮╯╰═║╔╗╚╝╠╣╦╩╬╞╡╪╟╢╫┏┓┗┛┣┫┳┻╋");
    return characters;
}

bool MarkdownDocument::isBoxCharacter(char16_t c) {
    // The range test has to come first, because test() throws for a position outside the bit set.
    return c >= 0x2500 && c < 0x2580 && boxCharacterBits().test(c - 0x2500);
}

// The ranges leave out the terminators, and "\r\n" counts as one: "a\r\nb" gives {0, 1} and {3,
// 1}. There is always at least one line, as an empty text gives one empty range and a text ending
// in a break gives an empty last line.
QList<TextRange> MarkdownDocument::splitLines(QStringView text) {
    QList<TextRange> ranges;
    const char16_t* d = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (true) {
        const qsizetype end = unitscan::findBreak(d, start, n);
        ranges.append({start, end - start});
        if (end == n)
            return ranges;
        start = end + (d[end] == u'\r' && end + 1 < n && d[end + 1] == u'\n' ? 2 : 1);
    }
}

std::optional<MarkdownDocument::Fence> MarkdownDocument::fence(QStringView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    if (i > maximumMarkerIndent || i >= line.size())
        return std::nullopt;
    const QChar character = line[i];
    if (character != u'`' && character != u'~')
        return std::nullopt;
    qsizetype run = i;
    while (run < line.size() && line[run] == character)
        ++run;
    if (run - i < minimumFenceLength)
        return std::nullopt;
    const QStringView info = trimmed(line.sliced(run));
    // "```a```" on one line is inline code and not a fence; tildes have no such limit.
    if (character == u'`' && info.contains(u'`'))
        return std::nullopt;
    // For "  ~~~~ cpp" the run goes from 2 to 6, so the length is 4 and the info text "cpp".
    return Fence{character, run - i, info.toString()};
}

MarkdownDocument::Indentation MarkdownDocument::indentation(QStringView line) {
    int tabs = 0;
    int spaces = 0;
    qsizetype i = 0;
    for (; i < line.size(); ++i) {
        if (line[i] == u'\t')
            ++tabs;
        else if (line[i] == u' ')
            ++spaces;
        else
            break;
    }
    // A tab is one level and so are two spaces, in whatever order they come; an odd space adds
    // nothing. One tab and three spaces give level 2 and a length of 4.
    return {tabs + spaces / 2, i};
}

bool MarkdownDocument::isBoxLine(QStringView line) {
    const QStringView text = trimmed(line);
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (isBoxCharacter(c.unicode()))
            return true;
    return isPlusBorder(text);
}

void MarkdownDocument::classify(MarkdownLine& line, QStringView text) {
    // A blank line leaves here with the ranges the constructor gave it, so the readers below can
    // rely on a line with something in it.
    if (leadingWhitespace(text).size() == text.size()) {
        line.kind = LineKind::of(Type::blank);
        return;
    }
    const Indentation indent = indentation(text);
    const MarkerScan scan{text, indent, text.sliced(indent.length)};
    // The first reader that matches wins. Rules have to come before bullets, or "* * *" would
    // become a list item. When none matches, the line stays the paragraph it was set up as.
    for (const auto reader : {headingMarker, ruleMarker, bulletMarker, orderedMarker, quoteMarker}) {
        if (const std::optional<Marker> marker = reader(scan)) {
            line.kind = marker->kind;
            line.markerRange = {line.range.location, marker->length};
            line.contentRange = {line.range.location + marker->length, text.size() - marker->length};
            return;
        }
    }
}

MarkdownDocument::MarkdownDocument(const QString& string) : m_string(string) {
    const QList<TextRange> ranges = splitLines(m_string);
    m_lines.reserve(ranges.size());
    // Each line starts as a paragraph with an empty marker and all of it as content, so the passes
    // only touch what differs.
    for (const TextRange& range : ranges)
        m_lines.append(MarkdownLine{range, LineKind::of(Type::paragraph), {range.location, 0}, range});

    markFences();
    markLoneQuotes();
    markTables();
    std::stable_sort(m_blocks.begin(), m_blocks.end(), [](const MarkdownBlock& a, const MarkdownBlock& b) {
        return a.lines.first < b.lines.first;
    });
}

void MarkdownDocument::markFences() {
    const auto markFence = [](MarkdownLine& line) {
        line.kind = LineKind::of(Type::fence);
        line.markerRange = line.range;
        line.contentRange = {line.range.end(), 0};
    };
    const auto addBlock = [this](qsizetype first, qsizetype last, const QString& language) {
        const TextRange range{m_lines[first].range.location,
                              m_lines[last].range.end() - m_lines[first].range.location};
        m_blocks.append({MarkdownBlock::Kind::code(language), {first, last}, range});
    };

    // While this is set, lines are code and are not classified. Only a fence of the same
    // character, at least as long and without info text, closes the block, so "```" within a block
    // opened by "````" is code.
    std::optional<Fence> open;
    qsizetype openIndex = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        MarkdownLine& line = m_lines[i];
        const QStringView lineText = text(line.range);
        const std::optional<Fence> found = mayBeFence(lineText) ? fence(lineText) : std::nullopt;
        if (!open) {
            if (found) {
                open = found;
                openIndex = i;
                markFence(line);
            } else {
                classify(line, lineText);
            }
        } else if (found && found->character == open->character && found->length >= open->length &&
                   found->info.isEmpty()) {
            markFence(line);
            addBlock(openIndex, i, open->info);
            open.reset();
        } else {
            line.kind = LineKind::of(Type::code);
        }
    }
    // A block that is never closed runs to the last line. A fence that opens on the last line gets
    // no block, though the line keeps its fence kind.
    if (open && openIndex != m_lines.size() - 1)
        addBlock(openIndex, m_lines.size() - 1, open->info);
}

// A run of lines holding just ">" stays a quote only when a quote line touches it. In "a", ">",
// ">", "b" both marks turn into paragraphs; with "> b" as the last line they stay quotes.
void MarkdownDocument::markLoneQuotes() {
    const auto isLone = [this](qsizetype i) {
        const MarkdownLine& line = m_lines[i];
        const QStringView t = text(line.range);
        return line.kind.type == Type::quote && t.sliced(leadingWhitespace(t).size()) == u">";
    };
    // Takes the indices just outside the text as well, so the callers need no check at the first
    // and last line.
    const auto isQuote = [this](qsizetype i) {
        return i >= 0 && i < m_lines.size() && m_lines[i].kind.type == Type::quote;
    };
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!isLone(i))
            continue;
        qsizetype last = i;
        while (last + 1 < m_lines.size() && isLone(last + 1))
            ++last;
        if (!isQuote(i - 1) && !isQuote(last + 1))
            for (qsizetype k = i; k <= last; ++k)
                makePlain(m_lines[k], Type::paragraph);
        // The run is judged as a whole, so the loop goes on behind it.
        i = last;
    }
}

void MarkdownDocument::markTables() {
    const qsizetype n = m_lines.size();
    // Taken once, before mark() adds table blocks to the same list.
    const std::vector<char> inCode = codeLines(m_blocks, n);
    const std::vector<TableLineShape> shapes = tableLineShapes(m_string, m_lines, inCode);
    const auto trimmedLine = [this](qsizetype i) { return trimmed(text(m_lines[i].range)); };
    const auto mark = [this](qsizetype first, qsizetype last, Type type, MarkdownBlock::Kind kind) {
        for (qsizetype k = first; k <= last; ++k)
            makePlain(m_lines[k], type);
        const TextRange range{m_lines[first].range.location,
                              m_lines[last].range.end() - m_lines[first].range.location};
        m_blocks.append({std::move(kind), {first, last}, range});
    };

    PipeRun run(shapes);
    for (qsizetype m = 0; m < n;) {
        if (inCode[size_t(m)]) {
            ++m;
            continue;
        }
        // Box lines are tried before pipe rows, so a line that has both a box character and pipes
        // goes to the drawing.
        if (shapes[size_t(m)].box) {
            // A "+-…+" drawing also takes the "|" rows between its borders.
            const bool plusStyle = trimmedLine(m).startsWith(u"+-");
            qsizetype last = m;
            while (last + 1 < n && !inCode[size_t(last + 1)] &&
                   (shapes[size_t(last + 1)].box || (plusStyle && trimmedLine(last + 1).startsWith(u'|'))))
                ++last;
            QStringList texts;
            for (qsizetype k = m; k <= last; ++k)
                texts.append(text(m_lines[k].range).toString());
            // Lines that can't be read as a table are still kept together, as a diagram.
            if (MarkdownTable::fromBoxLines(texts))
                mark(m, last, Type::table, MarkdownBlock::Kind::table(true));
            else
                mark(m, last, Type::diagram, MarkdownBlock::Kind::diagram());
            m = last + 1;
            continue;
        }
        if (shapes[size_t(m)].rowCandidate) {
            // A refused start leaves the run in place for the next line. Measuring it anew for
            // each line would make a long run cost the square of its length.
            if (!run.covers(m))
                run.measure(m);
            if (run.startsTable(m)) {
                const qsizetype last = run.last();
                mark(m, last, Type::table, MarkdownBlock::Kind::table(false));
                // Going on behind the block is what keeps blocks from overlapping.
                m = last + 1;
                continue;
            }
        }
        ++m;
    }
}

// Finds the last line that starts at or before the position. A position in a terminator thus
// belongs to the line it ends, one before the text gives 0 and one behind it the last line.
qsizetype MarkdownDocument::lineIndex(qsizetype position) const {
    if (m_lines.size() < 2)
        return 0;
    qsizetype low = 0;
    qsizetype high = m_lines.size() - 1;
    while (low < high) {
        // Rounds up, because low may be set to middle: with low 3 and high 4, rounding down would
        // give 3 again and the loop would not end.
        const qsizetype middle = (low + high + 1) / 2;
        if (position >= m_lines[middle].range.location)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::optional<MarkdownBlock> MarkdownDocument::block(qsizetype containingLine) const {
    // Blocks are ordered by their first line and never overlap.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), containingLine,
                               [](qsizetype line, const MarkdownBlock& b) { return line < b.lines.first; });
    if (it == m_blocks.begin())
        return std::nullopt;
    --it;
    if (it->lines.contains(containingLine))
        return *it;
    return std::nullopt;
}

} // namespace brindlet
