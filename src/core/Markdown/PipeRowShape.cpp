#include "Markdown/PipeRowShape.h"

#include "Markdown/TextUnits.h"

#include <QVarLengthArray>

namespace brindlet {

namespace {

// Follows one cell's text as splitRow would build it: whether it is blank, and whether, trimmed and
// stripped of colons at both ends, it is a non-empty run of dashes.
struct CellShape {
    enum State { leading, leftColons, dashes, rightColons, trailing, bad };
    State state = leading;
    bool blank = true;
    bool sawDash = false;

    void add(char16_t c) {
        if (textunits::isTrimSpace(c)) {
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
    bool escaped = false;
    bool inCode = false;
    bool anyPipe = false;
    for (QChar ch : line) {
        const char16_t c = ch.unicode();
        if (escaped) {
            if (c == u'|') {
                anyPipe = true;
            } else {
                cell.add(u'\\');
            }
            cell.add(c);
            escaped = false;
        } else if (c == u'\\') {
            escaped = true;
        } else if (c == u'`') {
            inCode = !inCode;
            cell.add(c);
        } else if (c == u'|') {
            anyPipe = true;
            if (inCode) {
                cell.add(c);
            } else {
                cells.append(cell);
                cell = CellShape();
            }
        } else {
            cell.add(c);
        }
    }
    if (escaped)
        cell.add(u'\\');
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
    shape.delimiter = shape.cells > 0;
    for (qsizetype i = first; i < last; ++i)
        shape.delimiter = shape.delimiter && cells[i].isDelimiter();
    return shape;
}

} // namespace brindlet
