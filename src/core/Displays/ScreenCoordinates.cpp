/*
 * Flips y at the main screen's lower edge and shifts x by its left edge, so that toQt() undoes
 * fromQt().
 */
#include "core/Displays/ScreenCoordinates.h"

namespace brindlet {

QPointF ScreenCoordinates::fromQt(const QPointF& point) const {
    return QPointF(point.x() - m_main.x(), baseline() - point.y());
}

QPointF ScreenCoordinates::toQt(const QPointF& point) const {
    return QPointF(point.x() + m_main.x(), baseline() - point.y());
}

QRectF ScreenCoordinates::fromQt(const QRectF& rect) const {
    // The origin moves to the opposite horizontal edge, so the height comes off too: with a
    // baseline of 1080, y 100 and height 200 give 780.
    return QRectF(rect.x() - m_main.x(), baseline() - rect.y() - rect.height(), rect.width(), rect.height());
}

QRectF ScreenCoordinates::toQt(const QRectF& rect) const {
    return QRectF(rect.x() + m_main.x(), baseline() - rect.y() - rect.height(), rect.width(), rect.height());
}

} // namespace brindlet
