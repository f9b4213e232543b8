/*
 * Builds cubic Bézier easing curves as a single spline segment ending at (1, 1); the two named
 * curves are made at first use and then shared by reference.
 */
#include "app/Look/TimingCurve.h"

#include <QPointF>

namespace brindlet {

QEasingCurve TimingCurve::bezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

const QEasingCurve& TimingCurve::easeInEaseOut() {
    static const QEasingCurve curve = bezier(0.42, 0, 0.58, 1);
    return curve;
}

const QEasingCurve& TimingCurve::easeOut() {
    static const QEasingCurve curve = bezier(0, 0, 0.58, 1);
    return curve;
}

} // namespace brindlet
