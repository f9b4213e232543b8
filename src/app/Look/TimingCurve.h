#pragma once

#include <QEasingCurve>

namespace brindlet {

// Cubic Bézier timing curves from (0, 0) to (1, 1), the shape the animations were tuned with.
struct TimingCurve {
    static QEasingCurve bezier(double x1, double y1, double x2, double y2);
    static const QEasingCurve& easeInEaseOut(); // (0.42, 0) (0.58, 1)
    static const QEasingCurve& easeOut();       // (0, 0) (0.58, 1)
};

} // namespace brindlet
