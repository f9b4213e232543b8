/*
 * Turns a pointer position into a placement by testing regions in a fixed order: the bands along
 * the panel's edges, the dragged column's own frame, then the other cards. The first region that
 * claims the point decides, so the order settles every overlap. It works from the geometry passed
 * in and keeps no state.
 */
#include "core/Columns/LayoutDropZones.h"

#include <algorithm>
#include <array>

namespace brindlet {

namespace {

// A frame thinner than a point counts as one point long, so the fraction stays finite.
double fraction(double offset, double length) {
    return offset / std::max(length, 1.0);
}

// The bands are measured from 0 and from the width and height, so bounds must start at the origin.
// The sides are tested first and so win the corners: (10, 5) gives left, not top.
std::optional<LayoutPlacement> edgePlacement(const QRectF& bounds, const QPointF& p, bool free) {
    if (p.x() < LayoutDropZones::edgeBand)
        return LayoutPlacement::panelEdge(LayoutEdge::left);
    if (p.x() > bounds.width() - LayoutDropZones::edgeBand)
        return LayoutPlacement::panelEdge(LayoutEdge::right);
    if (free && p.y() < LayoutDropZones::edgeBand)
        return LayoutPlacement::panelEdge(LayoutEdge::top);
    if (free && p.y() > bounds.height() - LayoutDropZones::edgeBand)
        return LayoutPlacement::panelEdge(LayoutEdge::bottom);
    return std::nullopt;
}

} // namespace

std::optional<LayoutPlacement> LayoutDropZones::placement(const Geometry& geometry, const QPointF& point) {
    if (!geometry.bounds.contains(point))
        return std::nullopt;
    // Comes before the own-frame test, so a column already lying at an edge can still be dropped
    // on that edge's band.
    if (const auto edge = edgePlacement(geometry.bounds, point, geometry.free))
        return edge;
    if (geometry.ownFrame && geometry.ownFrame->contains(point))
        return std::nullopt;
    const double k = geometry.slack;
    // Frames grown by the slack can overlap in the gap between cards; the first in list order then
    // takes the point.
    for (const auto& [id, frame] : geometry.others)
        if (frame.adjusted(-k, -k, k, k).contains(point))
            return placementOnCard(id, frame, point, geometry.free);
    return std::nullopt;
}

LayoutPlacement LayoutDropZones::placementOnCard(const ColumnID& card, const QRectF& frame,
                                                 const QPointF& point, bool free) {
    // A point in the slack outside the frame gives a fraction below 0 or above 1, which still
    // picks the side it lies beyond.
    const double fx = fraction(point.x() - frame.left(), frame.width());
    const double fy = fraction(point.y() - frame.top(), frame.height());
    const auto inSwapBox = [](double f) { return f >= swapBoxStart && f <= swapBoxEnd; };
    if (inSwapBox(fx) && inSwapBox(fy))
        return LayoutPlacement::swapWith(card);
    if (!free)
        return fx < 0.5 ? LayoutPlacement::leftOf(card) : LayoutPlacement::rightOf(card);
    // The nearest side; on a tie the earlier one in this order.
    const std::array<std::pair<double, LayoutPlacement>, 4> sides{{
        {fx, LayoutPlacement::leftOf(card)},
        {1 - fx, LayoutPlacement::rightOf(card)},
        {fy, LayoutPlacement::aboveOf(card)},
        {1 - fy, LayoutPlacement::belowOf(card)},
    }};
    // With fx 0.2 and fy 0.9 the distances are 0.2, 0.8, 0.9 and 0.1, so the column goes below the
    // card.
    const auto nearest = std::min_element(sides.begin(), sides.end(),
                                          [](const auto& a, const auto& b) { return a.first < b.first; });
    return nearest->second;
}

} // namespace brindlet
