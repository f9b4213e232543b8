/*
 * Counts the cells of a line and tells whether it is a delimiter row, using a small state machine
 * fed by scan. The outer cells are dropped by the same tests as in MarkdownTable::splitRow, so the
 * two must change together.
 */
#include "core/Markdown/PipeRowShape.h"

#include "core/Markdown/TextUnits.h"

#include <QVarLengthArray>

namespace brindlet {

namespace {

// Follows one cell's text as splitRow would build it: whether it is blank, and whether, trimmed and
// stripped of colons at both ends, it is a non-empty run of dashes.
struct CellShape {
    // A cell moves through these states only forwards, and bad is final.
    enum State { leading, leftColons, dashes, rightColons, trailing, bad };
    State state = leading;
    bool blank = true;
    // Tells dashes from a blank cell or a lone ":", which also end in a state other than bad.
    bool sawDash = false;

    void add(char16_t c) {
        if (textunits::isTrimSpace(c)) {
            // White space ends a run that has begun, so the second dash of "- -" makes the cell
            // bad; leading white space changes nothing.
            if (state == leftColons || state == dashes || state == rightColons)
                state = trailing;
            return;
        }
        blank = false;
        if (c == u':') {
            state = state == leading || state == leftColons   ? leftColons
                    : state == dashes || state == rightColons ? rightColons
                                                              : bad;
        } else if (c == u'-') {
            state = state == leading || state == leftColons || state == dashes ? dashes : bad;
            sawDash = sawDash || state == dashes;
        } else {
            state = bad;
        }
    }
    bool isDelimiter() const { return state != bad && sawDash; }
};

} // namespace

PipeRowShape PipeRowShape::of(QStringView line) {
    QVarLengthArray<CellShape, 16> cells;
    CellShape cell;
    const bool anyPipe = scan(
        line, [&](char16_t c) { cell.add(c); },
        [&](qsizetype) {
            cells.append(cell);
            cell = CellShape();
        });
    cells.append(cell);
    if (!anyPipe)
        return {};
    qsizetype first = 0;
    qsizetype last = cells.size();
    if (line.startsWith(u'|') && cells[first].blank)
        ++first;
    if (first < last && line.endsWith(u'|') && !line.endsWith(u"\\|") && cells[last - 1].blank)
        --last;
    PipeRowShape shape;
    shape.cells = last - first;
    // A line such as "|" has no cells left and is no delimiter.
    shape.delimiter = shape.cells > 0;
    for (qsizetype i = first; i < last; ++i)
        shape.delimiter = shape.delimiter && cells[i].isDelimiter();
    return shape;
}

} // namespace brindlet
