#pragma once

#include <QPointF>
#include <QRectF>

namespace brindlet {

// The one conversion between Qt's global coordinates (origin at the top-left of the virtual
// desktop, y down) and the application's (origin at the bottom-left of the main screen, y up).
// Everything above the displays service keeps the application's numbers.
class ScreenCoordinates {
public:
    // `mainScreen` is the main screen's geometry in Qt's coordinates.
    explicit ScreenCoordinates(const QRectF& mainScreen) : m_main(mainScreen) {}

    QPointF fromQt(const QPointF& point) const;
    QPointF toQt(const QPointF& point) const;
    QRectF fromQt(const QRectF& rect) const;
    QRectF toQt(const QRectF& rect) const;

private:
    // The main screen's lower edge in Qt's y; the application's y = 0 lies there.
    double baseline() const { return m_main.y() + m_main.height(); }

    QRectF m_main;
};

} // namespace brindlet
