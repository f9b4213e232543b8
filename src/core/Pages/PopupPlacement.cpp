/*
 * Computes window rectangles for popups and for the move and resize requests of pages. Each
 * function first works out a wished rectangle and then fits it to an area or a screen; nothing is
 * stored between calls. Resizing is reckoned from the top edge, because y points up here while a
 * window is expected to grow downwards.
 */
#include "core/Pages/PopupPlacement.h"

#include "core/Columns/FloatingPlacement.h"

#include <algorithm>
#include <cmath>

namespace brindlet::PopupPlacement {

namespace {

// QRectF's own top() and bottom() assume that y runs down, so these helpers must be used in their
// place.
double bottom(const QRectF& r) {
    return r.y();
}
double top(const QRectF& r) {
    return r.y() + r.height();
}
double left(const QRectF& r) {
    return r.x();
}
double right(const QRectF& r) {
    return r.x() + r.width();
}

// Inside the area as far as the size allows.
QPointF keptInside(double x, double y, double w, double h, const QRectF& area) {
    // The upper limits are applied last, so an oversized rectangle would stick out at the left and
    // bottom. Both frame functions cut the size to the area first, which makes all four limits
    // hold.
    return {std::min(std::max(x, left(area)), right(area) - w),
            std::min(std::max(y, bottom(area)), top(area) - h)};
}

} // namespace

QSizeF contentSize(std::optional<double> width, std::optional<double> height, const QSizeF& minimum,
                   const QSizeF& room) {
    // The minimum is applied last and wins even when the room is smaller.
    const double w = std::max(std::min(width.value_or(standardSize.width()), room.width()), minimum.width());
    const double h =
        std::max(std::min(height.value_or(standardSize.height()), room.height()), minimum.height());
    return {w, h};
}

QRectF frame(const QSizeF& size, const QRectF& beside, const QRectF& area) {
    const double w = std::min(size.width(), area.width());
    const double h = std::min(size.height(), area.height());
    double x = left(beside);
    double y = bottom(beside) - gap - h;
    // Each side is tried only if the one before does not fit. With an area of 1440 by 900 from (0,
    // 0), an opener at (100, 400) of 200 by 40 and a size of 300 by 500, below gives y = -108 and
    // above ends at 948, so right is taken at x = 308. Its y of -60 is raised to 0 by keptInside,
    // since the side positions test only the width.
    if (!(bottom(area) <= y)) {
        y = top(beside) + gap;
        if (!(y + h <= top(area))) {
            x = right(beside) + gap;
            y = top(beside) - h;
            if (!(x + w <= right(area))) {
                x = left(beside) - gap - w;
                if (!(left(area) <= x)) {
                    x = left(beside);
                    y = bottom(area);
                }
            }
        }
    }
    const QPointF inside = keptInside(x, y, w, h, area);
    return {inside.x(), inside.y(), w, h};
}

QRectF frame(const WindowRequest& request, const QRectF& current, const QPointF& origin,
             const QSizeF& minimum, const QList<QRectF>& screens) {
    const double a = request.a;
    const double b = request.b;
    double x = 0, y = 0, w = current.width(), h = current.height();
    switch (request.kind) {
    case WindowRequest::Kind::resizeTo:
        x = left(current), w = a, h = b, y = top(current) - h;
        break;
    case WindowRequest::Kind::resizeBy:
        w = current.width() + a, h = current.height() + b, x = left(current), y = top(current) - h;
        break;
    case WindowRequest::Kind::moveTo:
        // Page y runs down: with origin y 900, b 100 and height 300 the bottom is 500, so the top
        // edge at 800 lies 100 below the origin.
        x = origin.x() + a, y = origin.y() - b - current.height();
        break;
    case WindowRequest::Kind::moveBy:
        x = left(current) + a, y = bottom(current) - b;
        break;
    }
    // The upper edge is fixed before the minimum applies, so added height goes downwards: a top of
    // 800 and h of 50 with a minimum of 120 gives a bottom of 680. The larger of both edges also
    // copes with a negative h.
    const double topEdge = std::max(y, y + h);
    double width = std::max(std::abs(w), minimum.width());
    double height = std::max(std::abs(h), minimum.height());
    const QRectF asked(x, topEdge - height, width, height);
    // The screen is looked up for the asked rectangle, not the current one, so a move can lead to
    // another screen.
    const std::optional<QRectF> screen = FloatingPlacement::screen(asked, screens);
    if (!screen)
        return asked;
    width = std::min(width, screen->width());
    height = std::min(height, screen->height());
    const QPointF inside = keptInside(x, topEdge - height, width, height, *screen);
    return {inside.x(), inside.y(), width, height};
}

std::optional<QRectF> floatingFrame(const WindowRequest& request, const QRectF& current,
                                    const QSizeF& minimum, const QList<QRectF>& screens) {
    double width = 0, height = 0;
    switch (request.kind) {
    case WindowRequest::Kind::moveTo:
    case WindowRequest::Kind::moveBy:
        return std::nullopt;
    case WindowRequest::Kind::resizeTo:
        width = request.a, height = request.b;
        break;
    case WindowRequest::Kind::resizeBy:
        width = current.width() + request.a, height = current.height() + request.b;
        break;
    }
    width = std::max(width, minimum.width());
    height = std::max(height, minimum.height());
    const std::optional<QRectF> screen = FloatingPlacement::screen(current, screens);
    if (!screen)
        return QRectF(left(current), top(current) - height, width, height);
    // Growth stops at the screen's right and bottom edges, but never below the minimum.
    width = std::max(std::min(width, right(*screen) - left(current)), minimum.width());
    height = std::max(std::min(height, top(current) - bottom(*screen)), minimum.height());
    double x = left(current);
    double y = top(current) - height;
    // Reached when the minimum exceeds the room left: at x 1400 on a screen ending at 1440, a
    // minimum of 120 moves x to 1320.
    if (x + width > right(*screen))
        x = std::max(left(*screen), right(*screen) - width);
    if (y < bottom(*screen))
        y = bottom(*screen);
    return QRectF(x, y, width, height);
}

QRectF webFrame(const QRectF& rect, const QPointF& origin) {
    return {left(rect) - origin.x(), origin.y() - top(rect), rect.width(), rect.height()};
}

} // namespace brindlet::PopupPlacement
