#pragma once

#include <QList>

namespace brindlet {

// The arithmetic of lists the user reorders by dragging an item along one axis. Positions and
// lengths are in points along that axis, from the same origin as `start`.
namespace Reordering {

// The start of each item laid one after another from `start`, `spacing` apart. (Not named "slots":
// that is a Qt keyword macro.)
QList<double> slotStarts(const QList<double>& lengths, double start, double spacing);

// The index at which the dragged item belongs, given its leading edge `position`: it passes a
// neighbour once its trailing (forward) or leading (backward) edge is beyond that neighbour's middle.
// An index outside `lengths` comes back unchanged.
qsizetype index(qsizetype dragged, const QList<double>& lengths, double position, double start,
                double spacing);

// `full` with the elements of `subset` put into the subset's order, at the places they hold in
// `full`; `full` unchanged when the subset's elements do not each match exactly one place.
template <typename T> QList<T> apply(const QList<T>& subset, const QList<T>& full) {
    QList<qsizetype> places;
    for (qsizetype i = 0; i < full.size(); ++i) {
        if (subset.contains(full.at(i)))
            places.append(i);
    }
    if (places.size() != subset.size())
        return full;
    QList<T> result = full;
    for (qsizetype k = 0; k < places.size(); ++k)
        result[places.at(k)] = subset.at(k);
    return result;
}

} // namespace Reordering

// `list` with the element at `from` moved so that it ends up at `to`; unchanged when either index is
// outside the list or they are equal.
template <typename T> QList<T> moving(const QList<T>& list, qsizetype from, qsizetype to) {
    if (from == to || from < 0 || to < 0 || from >= list.size() || to >= list.size())
        return list;
    QList<T> result = list;
    result.move(from, to);
    return result;
}

} // namespace brindlet
