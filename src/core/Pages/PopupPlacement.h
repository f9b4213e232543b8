#pragma once

#include "core/Pages/WindowRequest.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace brindlet {

// The geometry of windows that pages open and of what pages ask of their windows. Rectangles are
// in screen coordinates (origin at the bottom left of the main screen, y up: a rectangle's y is
// its bottom edge); page coordinates run down from `origin`.
namespace PopupPlacement {

inline constexpr QSizeF standardSize{480, 640};
inline constexpr double narrowest = 120;
inline constexpr double gap = 8;

// Each dimension: the page's wish (else the standard size), cut to the room, raised to the minimum.
QSizeF contentSize(std::optional<double> width, std::optional<double> height, const QSizeF& minimum,
                   const QSizeF& room);
// Below the opener, else above, right, left; always inside the area.
QRectF frame(const QSizeF& size, const QRectF& beside, const QRectF& area);
// Where a window goes after a page's request: at least the minimum, at most its screen, on it.
QRectF frame(const WindowRequest& request, const QRectF& current, const QPointF& origin,
             const QSizeF& minimum, const QList<QRectF>& screens);
// A floating column only grows or shrinks, its top-left corner kept; nothing for a move.
std::optional<QRectF> floatingFrame(const WindowRequest& request, const QRectF& current,
                                    const QSizeF& minimum, const QList<QRectF>& screens);
// The rectangle in page coordinates.
QRectF webFrame(const QRectF& rect, const QPointF& origin);

} // namespace PopupPlacement

} // namespace brindlet
