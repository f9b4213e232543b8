/*
 * Finds a dragged item's place by swapping it past one neighbour at a time in a working copy of
 * the lengths, laying the slots out anew for each test because unequal lengths move the
 * neighbours' middles.
 */
#include "core/Text/Reordering.h"

#include <utility>

namespace brindlet::Reordering {

// Lengths 10, 20, 30 from 0 with spacing 5 start at 0, 15 and 40.
QList<double> slotStarts(const QList<double>& lengths, double start, double spacing) {
    QList<double> starts;
    starts.reserve(lengths.size());
    double next = start;
    for (const double length : lengths) {
        starts.append(next);
        next += length + spacing;
    }
    return starts;
}

qsizetype index(qsizetype dragged, const QList<double>& lengths, double position, double start,
                double spacing) {
    const qsizetype n = lengths.size();
    if (dragged < 0 || dragged >= n)
        return dragged;
    const double length = lengths.at(dragged);
    QList<double> order = lengths; // the lengths in the working order
    qsizetype current = dragged;
    // Bounded, because lengths and a negative spacing can make the item swap back and forth forever.
    for (qsizetype moves = 0; moves < 2 * n; ++moves) {
        if (current + 1 < n) {
            const QList<double> starts = slotStarts(order, start, spacing);
            // With lengths 10, 20, 10, no spacing and item 0 dragged to 12, its trailing edge 22
            // is past the middle at 20, so it moves to index 1; the next middle, 35, stops it
            // there.
            if (position + length > starts.at(current + 1) + order.at(current + 1) * 0.5) {
                std::swap(order[current], order[current + 1]);
                ++current;
                continue;
            }
        }
        // The first slot has no neighbour before it, and the test below would read index -1.
        if (current == 0)
            return 0;
        const QList<double> starts = slotStarts(order, start, spacing);
        if (position < starts.at(current - 1) + order.at(current - 1) * 0.5) {
            std::swap(order[current], order[current - 1]);
            --current;
            continue;
        }
        return current;
    }
    return current;
}

} // namespace brindlet::Reordering
