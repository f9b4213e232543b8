#include "core/Markdown/EditingRegion.h"

#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/TextUnits.h"
#include "core/Markdown/UnitScan.h"

#include <algorithm>
#include <vector>

namespace brindlet {

namespace {

bool isBreak(char16_t c) {
    return c == u'\n' || c == u'\r';
}

class Lines {
public:
    explicit Lines(QStringView text) : d(text.utf16()), n(text.size()) {}

    // Start of the line that holds a position; a terminator belongs to the line it ends.
    qsizetype start(qsizetype position) const {
        if (position < n && position > 0 && d[position] == u'\n' && d[position - 1] == u'\r')
            --position;
        while (position > 0 && !isBreak(d[position - 1]))
            --position;
        return position;
    }
    qsizetype end(qsizetype position) const { return unitscan::findBreak(d, position, n); }
    // Start of the line after the one that ends at lineEnd (< n).
    qsizetype next(qsizetype lineEnd) const {
        return lineEnd + (d[lineEnd] == u'\r' && lineEnd + 1 < n && d[lineEnd + 1] == u'\n' ? 2 : 1);
    }
    // End of the line before the one that starts at lineStart (> 0).
    qsizetype previousEnd(qsizetype lineStart) const {
        qsizetype e = lineStart - 1;
        if (d[e] == u'\n' && e > 0 && d[e - 1] == u'\r')
            --e;
        return e;
    }
    bool isBlank(qsizetype from, qsizetype to) const {
        for (qsizetype i = from; i < to; ++i)
            if (!textunits::isSpaceOrTab(d[i]))
                return false;
        return true;
    }

private:
    const char16_t* d;
    qsizetype n;
};

// A fence line as far as the code blocks need it: its mark, its run and whether it has an info text.
struct FenceLine {
    qsizetype start = 0;
    qsizetype end = 0;
    char16_t character = 0;
    qsizetype length = 0;
    bool hasInfo = false;
};

// The fence lines of the text (MarkdownDocument::fence), found from the runs of three marks that every
// fence holds instead of from every line.
std::vector<FenceLine> fenceLines(QStringView text, const Lines& lines) {
    std::vector<FenceLine> found;
    const char16_t* d = text.utf16();
    const qsizetype n = text.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype hit = unitscan::findFenceRun(d, from, n);
        if (hit == n)
            break;
        const char16_t mark = d[hit];
        qsizetype runEnd = hit;
        while (runEnd < n && d[runEnd] == mark)
            ++runEnd;
        qsizetype k = hit;
        while (k > 0 && hit - k < 4 && d[k - 1] == u' ')
            --k;
        if (hit - k > 3 || (k > 0 && !isBreak(d[k - 1])) || (hit > 0 && d[hit - 1] == mark)) {
            from = runEnd;
            continue;
        }
        const qsizetype end = lines.end(runEnd);
        const QStringView info = textunits::trimmed(text.sliced(runEnd, end - runEnd));
        if (mark == u'~' || !info.contains(u'`'))
            found.push_back({k, end, mark, runEnd - hit, !info.isEmpty()});
        from = end;
    }
    return found;
}

// The code blocks as (first line's start, last line's end), in order.
std::vector<TextRange> codeBlocks(QStringView text, const Lines& lines) {
    std::vector<TextRange> blocks;
    const FenceLine* open = nullptr;
    const std::vector<FenceLine> fences = fenceLines(text, lines);
    for (const FenceLine& line : fences) {
        if (!open) {
            open = &line;
        } else if (line.character == open->character && line.length >= open->length && !line.hasInfo) {
            blocks.push_back({open->start, line.end - open->start});
            open = nullptr;
        }
    }
    if (open && open->end != text.size())
        blocks.push_back({open->start, text.size() - open->start});
    return blocks;
}

const TextRange* blockHolding(const std::vector<TextRange>& blocks, qsizetype position) {
    auto it = std::upper_bound(blocks.begin(), blocks.end(), position,
                               [](qsizetype p, const TextRange& b) { return p < b.location; });
    if (it == blocks.begin())
        return nullptr;
    --it;
    return position <= it->end() ? &*it : nullptr;
}

} // namespace

EditingRegion EditingRegion::around(const QString& text, qsizetype from, qsizetype to) {
    const qsizetype n = text.size();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    const Lines lines(text);
    const std::vector<TextRange> blocks = codeBlocks(text, lines);

    // Two blank lines on each side: a command may move a line across the nearer one (moving a list
    // item past a blank line joins it to the next list), never across both.
    qsizetype start = lines.start(from);
    for (int blanks = 0; start > 0 && blanks < 2;) {
        const qsizetype previousEnd = lines.previousEnd(start);
        const qsizetype previousStart = lines.start(previousEnd);
        if (const TextRange* block = blockHolding(blocks, previousStart);
            block && block->location < previousStart) {
            start = block->location;
            continue;
        }
        start = previousStart;
        blanks += lines.isBlank(previousStart, previousEnd);
    }

    qsizetype end = lines.end(to);
    for (int blanks = 0; end < n && blanks < 2;) {
        const qsizetype nextStart = lines.next(end);
        const qsizetype nextEnd = lines.end(nextStart);
        if (const TextRange* block = blockHolding(blocks, nextStart); block && block->end() > nextEnd) {
            end = block->end();
            continue;
        }
        end = nextEnd;
        blanks += lines.isBlank(nextStart, nextEnd);
    }

    EditingRegion region;
    region.m_offset = start;
    region.m_text = text.mid(start, end - start);
    return region;
}

std::optional<EditingRegion> EditingRegion::aroundLine(const QString& text, qsizetype lineIndex) {
    if (lineIndex < 0)
        return std::nullopt;
    const char16_t* d = QStringView(text).utf16();
    const qsizetype n = text.size();
    qsizetype position = 0;
    for (qsizetype line = 0; line < lineIndex; ++line) {
        while (position < n && !isBreak(d[position]))
            ++position;
        if (position == n)
            return std::nullopt;
        position += d[position] == u'\r' && position + 1 < n && d[position + 1] == u'\n' ? 2 : 1;
    }
    EditingRegion region = around(text, position, position);
    qsizetype local = 0;
    for (qsizetype i = region.m_offset; i < position; ++i) {
        if (d[i] == u'\n' || (d[i] == u'\r' && !(i + 1 < n && d[i + 1] == u'\n')))
            ++local;
    }
    region.m_localLine = local;
    return region;
}

} // namespace brindlet
