#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutPlacement.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <utility>

namespace brindlet {

// Where a column dragged over the panel's columns would go, from plain geometry in the container's
// coordinates (top-left origin): bands along the panel's edges put it along a whole edge, the middle
// of a card swaps it with that card, and elsewhere on a card the nearest side wins.
struct LayoutDropZones {
    // The width of the band along each edge of the panel that means "along this whole edge".
    static constexpr double edgeBand = 18;
    // The middle box of a card, as fractions of its width and height, that means "swap".
    static constexpr double swapBoxStart = 0.3;
    static constexpr double swapBoxEnd = 0.7;
    // How far outside a card's frame a point still counts as over it: the gap between cards in the
    // cards style, a hair's breadth edge to edge.
    static constexpr double cardsSlack = 8;
    static constexpr double edgeToEdgeSlack = 1;

    struct Geometry {
        QRectF bounds;
        // The dragged column's frame where it lies now, when it is in the panel.
        std::optional<QRectF> ownFrame;
        // The frames of the other columns (laid out without the dragged one), in tree order.
        QList<std::pair<ColumnID, QRectF>> others;
        double slack = cardsSlack;
        // In the free layout columns also go along the top and bottom and above and below a card;
        // otherwise only beside one.
        bool free = true;
    };

    // Nothing outside the bounds, over the column's own frame or over no card.
    static std::optional<LayoutPlacement> placement(const Geometry& geometry, const QPointF& point);
    // Over a card's frame: which part of it the point is in.
    static LayoutPlacement placementOnCard(const ColumnID& card, const QRectF& frame, const QPointF& point,
                                           bool free);
};

} // namespace brindlet
