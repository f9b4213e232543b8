#pragma once

#include <QList>
#include <algorithm>

namespace brindlet {

// Where a dragged tab lands and how the tabs change when it is dropped; the first `first` tabs are
// pinned and never move.
namespace TabOrder {

// `items` with the element at `from` moved to `to` (kept at or after `first`, at most the last
// index); unchanged when `from` is no valid index or is pinned.
template <typename T> QList<T> moved(const QList<T>& items, qsizetype from, qsizetype to, qsizetype first) {
    if (from < 0 || from >= items.size() || from < first)
        return items;
    const qsizetype destination = std::min(items.size() - 1, std::max(first, to));
    if (destination == from)
        return items;
    QList<T> result = items;
    result.move(from, destination);
    return result;
}

// The index at which the dragged tab `moving` would land, its centre `middle` measured from the
// left end of the first slot: the nearest slot at or after `first`, the lower one on a tie.
qsizetype target(const QList<double>& widths, qsizetype moving, double middle, qsizetype first);

} // namespace TabOrder

} // namespace brindlet
