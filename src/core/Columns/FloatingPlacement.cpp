/*
 * Puts a saved window frame back on the screens at hand. place first asks screen for the target
 * and inSight whether anything needs to change. Only then does it fit the size and carry the
 * relative position over through fraction. Since y points upwards, y() is a rectangle's lower edge
 * and maxY its upper one.
 */
#include "core/Columns/FloatingPlacement.h"

#include <algorithm>

namespace brindlet::FloatingPlacement {

namespace {

double maxX(const QRectF& rect) {
    return rect.x() + rect.width();
}
double maxY(const QRectF& rect) {
    return rect.y() + rect.height();
}

// Rectangles that merely touch, or lie apart, give a width or height of 0 or less. Testing both
// matters, as two negative numbers would multiply to a positive area.
double overlapArea(const QRectF& a, const QRectF& b) {
    const double width = std::min(maxX(a), maxX(b)) - std::max(a.x(), b.x());
    const double height = std::min(maxY(a), maxY(b)) - std::max(a.y(), b.y());
    return width > 0 && height > 0 ? width * height : 0;
}

bool holds(const QRectF& screen, const QPointF& point) {
    return screen.x() <= point.x() && point.x() < maxX(screen) && screen.y() <= point.y() &&
           point.y() < maxY(screen);
}

// Without room to move there is no position to measure, so 0 stands for the left or upper edge and
// the division is avoided. Clamping brings a frame that stuck out back to the edge: offset -50 in
// room 800 gives 0.
double fraction(double offset, double room) {
    if (!(room > 0))
        return 0;
    return std::clamp(offset / room, 0.0, 1.0);
}

} // namespace

std::optional<QRectF> screen(const QRectF& frame, const QList<QRectF>& screens) {
    if (screens.isEmpty())
        return std::nullopt;
    std::optional<QRectF> best;
    double bestArea = 0;
    for (const QRectF& candidate : screens) {
        const double area = overlapArea(frame, candidate);
        // Strictly greater, so the first screen wins a tie and a screen without overlap is not
        // chosen here.
        if (area > bestArea) {
            bestArea = area;
            best = candidate;
        }
    }
    if (best)
        return best;

    const QPointF centre(frame.x() + frame.width() * 0.5, frame.y() + frame.height() * 0.5);
    // Squared distance from the centre to the nearest point of the screen, 0 when the centre is
    // inside. Squares order the same way as distances, so no root is needed.
    const auto distance = [&centre](const QRectF& candidate) {
        const double dx = std::max({candidate.x() - centre.x(), centre.x() - maxX(candidate), 0.0});
        const double dy = std::max({candidate.y() - centre.y(), centre.y() - maxY(candidate), 0.0});
        return dx * dx + dy * dy;
    };
    QRectF nearest = screens.first();
    double nearestDistance = distance(nearest);
    for (const QRectF& candidate : screens) {
        const double d = distance(candidate);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = candidate;
        }
    }
    return nearest;
}

bool inSight(const QRectF& frame, const QList<QRectF>& screens) {
    // The inset lets a frame flush with a screen's right or upper edge count as in sight, since
    // holds excludes those edges: on a screen from 0 to 1000, the corner tested is 999. A frame 2
    // pt or less in either direction is not in sight.
    const QRectF inset(frame.x() + 1, frame.y() + 1, frame.width() - 2, frame.height() - 2);
    if (!(inset.width() > 0) || !(inset.height() > 0))
        return false;
    const QPointF corners[] = {{inset.x(), inset.y()},
                               {maxX(inset), inset.y()},
                               {inset.x(), maxY(inset)},
                               {maxX(inset), maxY(inset)}};
    // Corners may lie on different screens, so a window spanning two displays stays where it is.
    return std::ranges::all_of(corners, [&screens](const QPointF& corner) {
        return std::ranges::any_of(screens, [&corner](const QRectF& s) { return holds(s, corner); });
    });
}

QRectF place(const QRectF& frame, const std::optional<QRectF>& savedOn, const QList<QRectF>& screens,
             const QSizeF& minimum) {
    const std::optional<QRectF> found = screen(frame, screens);
    if (!found || inSight(frame, screens))
        return frame;
    const QRectF target = *found;
    // The minimum is applied last and therefore wins over a smaller screen.
    const double width = std::max(minimum.width(), std::min(target.width(), frame.width()));
    const double height = std::max(minimum.height(), std::min(target.height(), frame.height()));

    QRectF reference;
    if (savedOn && savedOn->width() > 0 && savedOn->height() > 0)
        reference = *savedOn;
    else if (frame.intersects(target))
        reference = target;
    else
        return QRectF(target.x() + target.width() * 0.5 - width * 0.5,
                      target.y() + target.height() * 0.5 - height * 0.5, width, height);

    // The vertical share is measured from the top, so a window at the upper edge stays there. A
    // 200 x 100 frame at (400, 700), saved on a 1000 x 800 screen at the origin, has tx = 400 /
    // 800 = 0.5 and ty = 0. On a 500 x 400 screen at the origin it lands at x = 300 * 0.5 = 150
    // and y = 400 - 100 = 300.
    const double tx = fraction(frame.x() - reference.x(), reference.width() - frame.width());
    const double ty = fraction(maxY(reference) - maxY(frame), reference.height() - frame.height());
    return QRectF(target.x() + (target.width() - width) * tx,
                  maxY(target) - height - (target.height() - height) * ty, width, height);
}

} // namespace brindlet::FloatingPlacement
