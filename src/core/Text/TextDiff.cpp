/*
 * Finds the lines that changed between two texts and carries positions across the changes. The
 * constructor trims what both ends share, splits the rest into lines, gives equal lines equal
 * numbers and asks keptLines() for the pairs that survive. The gaps between those pairs become
 * hunks in ascending order, which map() walks to shift a position. The texts are not kept, only
 * the hunks and the new length.
 */
#include "core/Text/TextDiff.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

namespace brindlet {

namespace {

// Beyond this many differing lines the changed middle counts as one stretch: the caret still lands
// beside the text it was in when that text is outside the change.
constexpr qsizetype mostEdits = 500;

// The lines of a stretch with their start positions; each line keeps its "\n".
struct Lines {
    QList<QStringView> texts;
    QList<qsizetype> starts;
};

Lines split(QStringView text, qsizetype offset) {
    Lines lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(u'\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        lines.texts.append(text.sliced(start, end - start));
        lines.starts.append(offset + start);
        start = end;
    }
    // One start more than there are lines: the end of the stretch, so an index one past the last
    // line can be looked up too. "a\nb" at offset 10 gives 10, 12, 13.
    lines.starts.append(offset + text.size());
    return lines;
}

// Myers' shortest edit script over line numbers; answers, in order, the pairs of lines kept, or
// nothing when the lines differ in more than `mostEdits` places.
std::optional<QList<std::pair<qsizetype, qsizetype>>> keptLines(const QList<int>& a, const QList<int>& b) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    const qsizetype most = std::min(n + m, mostEdits);
    const qsizetype offset = most + 1;
    // Holds the furthest x reached on each diagonal k = x - y. Slots k - 1 and k + 1 are read for
    // k from -most to most, hence the size and the offset.
    std::vector<qsizetype> v(size_t(2 * most + 3), 0);
    std::vector<std::vector<qsizetype>> trace;
    for (qsizetype d = 0; d <= most; ++d) {
        // Copied before round d writes, so trace[d] holds what that round chose from; the walk
        // back repeats the same choice on it.
        trace.push_back(v);
        for (qsizetype k = -d; k <= d; k += 2) {
            // Coming from k + 1 inserts a new line and leaves x; coming from k - 1 removes an old
            // line and moves x on by one.
            qsizetype x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                              ? v[size_t(offset + k + 1)]
                              : v[size_t(offset + k - 1)] + 1;
            qsizetype y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x < n || y < m)
                continue;
            // Walk back through the steps, collecting the diagonal runs.
            QList<std::pair<qsizetype, qsizetype>> kept;
            // For a = 0 1 2 and b = 0 2 the end is met at d = 1; the walk collects (2, 1), then
            // (0, 0), so the list needs reversing.
            for (qsizetype back = d; back >= 0; --back) {
                const std::vector<qsizetype>& before = trace[size_t(back)];
                const qsizetype kk = x - y;
                const qsizetype previousK =
                    (kk == -back ||
                     (kk != back && before[size_t(offset + kk - 1)] < before[size_t(offset + kk + 1)]))
                        ? kk + 1
                        : kk - 1;
                const qsizetype previousX = back == 0 ? 0 : before[size_t(offset + previousK)];
                const qsizetype previousY = back == 0 ? 0 : previousX - previousK;
                while (x > previousX && y > previousY) {
                    --x;
                    --y;
                    kept.append({x, y});
                }
                x = previousX;
                y = previousY;
            }
            std::reverse(kept.begin(), kept.end());
            return kept;
        }
    }
    return std::nullopt;
}

} // namespace

TextDiff::TextDiff(const QString& before, const QString& after) : m_newLength(after.size()) {
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Whole lines only, so that the lines compared below are whole.
    while (prefix > 0 && before[prefix - 1] != u'\n')
        --prefix;
    qsizetype suffix = 0;
    // Capped so that both ends never claim the same characters: "x\n" becoming "x\nx\n" gives
    // prefix 2, suffix 0 and an insertion of 2 at position 2.
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    while (suffix > 0 && before.size() - suffix > prefix && before[before.size() - suffix - 1] != u'\n')
        --suffix;
    const QStringView oldMiddle = QStringView(before).sliced(prefix, before.size() - prefix - suffix);
    const QStringView newMiddle = QStringView(after).sliced(prefix, after.size() - prefix - suffix);
    if (oldMiddle.isEmpty() && newMiddle.isEmpty())
        return;

    const Lines oldLines = split(oldMiddle, prefix);
    const Lines newLines = split(newMiddle, prefix);
    // One numbering serves both sides, so keptLines() compares ints instead of strings. The keys
    // are views into before and after, which outlive this map.
    QHash<QStringView, int> numbers;
    const auto numbered = [&numbers](const Lines& lines) {
        QList<int> result;
        result.reserve(lines.texts.size());
        for (const QStringView line : lines.texts) {
            auto found = numbers.constFind(line);
            if (found == numbers.constEnd())
                found = numbers.insert(line, int(numbers.size()));
            result.append(*found);
        }
        return result;
    };
    const QList<int> a = numbered(oldLines);
    const QList<int> b = numbered(newLines);
    const auto kept = keptLines(a, b);
    if (!kept) {
        m_hunks.append({prefix, oldMiddle.size(), prefix, newMiddle.size(), newMiddle.endsWith(u'\n')});
        return;
    }
    qsizetype x = 0;
    qsizetype y = 0;
    // Turns the gap before the next kept pair into a hunk; adjoining kept lines leave no gap and
    // add none.
    const auto close = [&](qsizetype untilX, qsizetype untilY) {
        if (untilX == x && untilY == y)
            return;
        const qsizetype from = oldLines.starts[x];
        const qsizetype to = newLines.starts[y];
        const qsizetype end = newLines.starts[untilY];
        m_hunks.append(
            {from, oldLines.starts[untilX] - from, to, end - to, end > to && after[end - 1] == u'\n'});
    };
    for (const auto& [keptX, keptY] : *kept) {
        close(keptX, keptY);
        x = keptX + 1;
        y = keptY + 1;
    }
    close(a.size(), b.size());
}

qsizetype TextDiff::map(qsizetype position) const {
    qsizetype shift = 0;
    for (const Hunk& hunk : m_hunks) {
        if (position < hunk.from)
            break;
        // With old [4, 8) now new [4, 6) ending in a break, position 7 gives 4 + min(3, 1) = 5,
        // just before that break.
        if (position < hunk.from + hunk.removed)
            return hunk.to + std::min(position - hunk.from, hunk.inserted - (hunk.endsWithBreak ? 1 : 0));
        // Assigned, not summed: hunk.to already includes the shift of the earlier hunks.
        shift = hunk.to + hunk.inserted - (hunk.from + hunk.removed);
    }
    return std::clamp<qsizetype>(position + shift, 0, m_newLength);
}

} // namespace brindlet
