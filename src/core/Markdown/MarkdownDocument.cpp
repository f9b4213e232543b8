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

bool isPlusBorder(QStringView trimmedText) {
    if (!trimmedText.startsWith(u"+-") || !trimmedText.endsWith(u'+'))
        return false;
    for (QChar c : trimmedText)
        if (c != u'+' && c != u'-' && c != u'=' && c != u':')
            return false;
    return true;
}

void makePlain(MarkdownLine& line, Type type) {
    line.kind = LineKind::of(type);
    line.markerRange = {line.range.location, 0};
    line.contentRange = line.range;
}

} // namespace

const QString& MarkdownDocument::boxCharacters() {
    static const QString characters = QStringLiteral("─━│┃┌┐└┘├┤┬┴┼╭╮╯╰═║╔╗╚╝╠╣╦╩╬╞╡╪╟╢╫┏┓┗┛┣┫┳┻╋");
    return characters;
}

bool MarkdownDocument::isBoxCharacter(char16_t c) {
    return c >= 0x2500 && c < 0x2580 && boxCharacterBits().test(c - 0x2500);
}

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
    if (i > 3 || i >= line.size())
        return std::nullopt;
    const QChar character = line[i];
    if (character != u'`' && character != u'~')
        return std::nullopt;
    qsizetype run = i;
    while (run < line.size() && line[run] == character)
        ++run;
    if (run - i < 3)
        return std::nullopt;
    const QStringView info = trimmed(line.sliced(run));
    if (character == u'`' && info.contains(u'`'))
        return std::nullopt;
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
    const qsizetype start = line.range.location;
    const qsizetype n = text.size();
    qsizetype firstNonBlank = 0;
    while (firstNonBlank < n && isSpaceOrTab(text[firstNonBlank].unicode()))
        ++firstNonBlank;
    if (firstNonBlank == n) {
        line.kind = LineKind::of(Type::blank);
        return;
    }

    const Indentation indent = indentation(text);
    const qsizetype in = indent.length;
    const QStringView rest = text.sliced(in);
    const auto at = [&](qsizetype i) -> char16_t { return i < rest.size() ? rest[i].unicode() : 0; };
    const auto mark = [&](LineKind kind, qsizetype markerLength) {
        line.kind = kind;
        line.markerRange = {start, markerLength};
        line.contentRange = {start + markerLength, n - markerLength};
    };

    if (in <= 3 && at(0) == u'#') {
        qsizetype hashes = 0;
        while (at(hashes) == u'#')
            ++hashes;
        if (hashes <= 6 && isSpaceOrTab(at(hashes))) {
            qsizetype end = in + hashes;
            while (end < n && isSpaceOrTab(text[end].unicode()))
                ++end;
            mark(LineKind::heading(int(hashes)), end);
            return;
        }
    }

    {
        const char16_t first = rest[0].unicode();
        if (first == u'-' || first == u'*' || first == u'_') {
            qsizetype count = 0;
            bool same = true;
            for (qsizetype i = in; i < n && same; ++i) {
                const char16_t c = text[i].unicode();
                if (isSpaceOrTab(c))
                    continue;
                same = c == first;
                ++count;
            }
            if (same && count >= 3) {
                line.kind = LineKind::of(Type::rule);
                line.markerRange = line.range;
                line.contentRange = {line.range.end(), 0};
                return;
            }
        }
    }

    if ((at(0) == u'-' || at(0) == u'*' || at(0) == u'+') && at(1) == u' ') {
        const char16_t box = at(3);
        if (at(2) == u'[' && (box == u' ' || box == u'x' || box == u'X') && at(4) == u']' && at(5) == u' ') {
            mark(LineKind::task(indent.level, box != u' '), in + 6);
        } else {
            mark(LineKind::bullet(indent.level), in + 2);
        }
        return;
    }

    if (isAsciiDigit(at(0))) {
        qsizetype digits = 0;
        while (isAsciiDigit(at(digits)))
            ++digits;
        if (digits <= 9 && (at(digits) == u'.' || at(digits) == u')') && at(digits + 1) == u' ') {
            bool ok = false;
            int number = rest.first(digits).toInt(&ok);
            mark(LineKind::ordered(indent.level, ok ? number : 1), in + digits + 2);
            return;
        }
    }

    if (in <= 3 && at(0) == u'>') {
        if (rest.size() == 1) {
            mark(LineKind::of(Type::quote), in + 1);
            return;
        }
        if (at(1) == u' ') {
            mark(LineKind::of(Type::quote), in + 2);
            return;
        }
    }
}

MarkdownDocument::MarkdownDocument(const QString& string) : m_string(string) {
    const QList<TextRange> ranges = splitLines(m_string);
    m_lines.reserve(ranges.size());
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

    std::optional<Fence> open;
    qsizetype openIndex = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        MarkdownLine& line = m_lines[i];
        const QStringView lineText = text(line.range);
        // A fence starts within four units of the line's start; anything else needs no closer look.
        const bool mayBeFence = !lineText.isEmpty() && [&] {
            for (qsizetype k = 0; k < std::min<qsizetype>(4, lineText.size()); ++k) {
                const QChar c = lineText[k];
                if (c == u'`' || c == u'~')
                    return true;
                if (c != u' ')
                    return false;
            }
            return false;
        }();
        const std::optional<Fence> found = mayBeFence ? fence(lineText) : std::nullopt;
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
    if (open && openIndex != m_lines.size() - 1)
        addBlock(openIndex, m_lines.size() - 1, open->info);
}

void MarkdownDocument::markLoneQuotes() {
    const auto isLone = [this](qsizetype i) {
        const MarkdownLine& line = m_lines[i];
        const QStringView t = text(line.range);
        return line.kind.type == Type::quote && t.sliced(leadingWhitespace(t).size()) == u">";
    };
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
        i = last;
    }
}

void MarkdownDocument::markTables() {
    const qsizetype n = m_lines.size();
    std::vector<char> inCode(size_t(n), 0);
    for (const MarkdownBlock& block : m_blocks)
        for (qsizetype i = block.lines.first; i <= block.lines.last; ++i)
            inCode[size_t(i)] = 1;

    // What each line outside code may be, from one pass over its units.
    enum : quint8 { box = 1, candidate = 2, strict = 4, delimiter = 8, hasCells = 16 };
    std::vector<quint8> flags(size_t(n), 0);
    const char16_t* d = QStringView(m_string).utf16();
    const qsizetype length = m_string.size();
    qsizetype i = 0; // the line of the latest hit; hits come in text order
    for (qsizetype hit = unitscan::findTableMark(d, 0, length); hit < length;) {
        while (m_lines[i].range.end() < hit)
            ++i;
        const TextRange range = m_lines[i].range;
        hit = unitscan::findTableMark(d, range.end(), length);
        if (inCode[size_t(i)])
            continue;
        const QStringView lineText = text(range);
        bool hasPipe = false;
        bool hasBox = false;
        for (QChar ch : lineText) {
            hasPipe = hasPipe || ch == u'|';
            hasBox = hasBox || isBoxCharacter(ch.unicode());
        }
        const QStringView t = trimmed(lineText);
        quint8 f = 0;
        if (!t.isEmpty() && (hasBox || isPlusBorder(t)))
            f |= box;
        if (hasPipe && t.size() >= 2) {
            const PipeRowShape shape = PipeRowShape::of(t);
            if (t.startsWith(u'|') || shape.cells >= 2)
                f |= candidate;
            if (shape.cells > 0)
                f |= hasCells;
            if (shape.delimiter)
                f |= delimiter;
            if (t.startsWith(u'|') && shape.cells >= 2)
                f |= strict;
        }
        flags[size_t(i)] = f;
    }
    const auto is = [&](qsizetype i, quint8 flag) { return (flags[size_t(i)] & flag) != 0; };

    // Every start inside one run of row candidates ends at the same line, so the run is measured once
    // and each start is judged in constant time, as MarkdownTable::fromMarkdownLines would judge it.
    qsizetype runFirst = -1;
    qsizetype runLast = -1;
    std::vector<qsizetype> nextNoCells, nextLoose, nextDelimiter;
    const auto measureRun = [&](qsizetype first) {
        runFirst = first;
        runLast = first;
        while (runLast + 1 < n && is(runLast + 1, candidate))
            ++runLast;
        const size_t length = size_t(runLast - runFirst + 1);
        nextNoCells.assign(length + 1, runLast + 1);
        nextLoose.assign(length + 1, runLast + 1);
        nextDelimiter.assign(length + 1, runLast + 1);
        for (qsizetype i = runLast; i >= runFirst; --i) {
            const size_t k = size_t(i - runFirst);
            nextNoCells[k] = is(i, hasCells) ? nextNoCells[k + 1] : i;
            nextLoose[k] = is(i, strict) ? nextLoose[k + 1] : i;
            nextDelimiter[k] = is(i, delimiter) ? i : nextDelimiter[k + 1];
        }
    };
    const auto isPipeTable = [&](qsizetype first) {
        const size_t k = size_t(first - runFirst);
        if (runLast - first + 1 < 2 || nextNoCells[k] <= runLast)
            return false;
        if (nextDelimiter[k] == first + 1)
            return true;
        return nextLoose[k] > runLast;
    };

    const auto mark = [this](qsizetype first, qsizetype last, Type type, MarkdownBlock::Kind kind) {
        for (qsizetype k = first; k <= last; ++k)
            makePlain(m_lines[k], type);
        const TextRange range{m_lines[first].range.location,
                              m_lines[last].range.end() - m_lines[first].range.location};
        m_blocks.append({std::move(kind), {first, last}, range});
    };

    for (qsizetype m = 0; m < n;) {
        if (inCode[size_t(m)]) {
            ++m;
            continue;
        }
        if (is(m, box)) {
            const bool plusStyle = trimmed(text(m_lines[m].range)).startsWith(u"+-");
            qsizetype last = m;
            while (
                last + 1 < n && !inCode[size_t(last + 1)] &&
                (is(last + 1, box) || (plusStyle && trimmed(text(m_lines[last + 1].range)).startsWith(u'|'))))
                ++last;
            QStringList texts;
            for (qsizetype k = m; k <= last; ++k)
                texts.append(text(m_lines[k].range).toString());
            if (MarkdownTable::fromBoxLines(texts))
                mark(m, last, Type::table, MarkdownBlock::Kind::table(true));
            else
                mark(m, last, Type::diagram, MarkdownBlock::Kind::diagram());
            m = last + 1;
            continue;
        }
        if (is(m, candidate)) {
            if (m < runFirst || m > runLast)
                measureRun(m);
            if (isPipeTable(m)) {
                const qsizetype last = runLast;
                mark(m, last, Type::table, MarkdownBlock::Kind::table(false));
                m = last + 1;
                continue;
            }
        }
        ++m;
    }
}

qsizetype MarkdownDocument::lineIndex(qsizetype position) const {
    if (m_lines.size() < 2)
        return 0;
    qsizetype low = 0;
    qsizetype high = m_lines.size() - 1;
    while (low < high) {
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
