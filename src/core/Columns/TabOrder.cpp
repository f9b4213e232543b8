/*
 * Takes the dragged tab out of the row and compares where its centre would lie at each possible
 * insertion point.
 */
#include "core/Columns/TabOrder.h"

#include <cmath>
#include <limits>

namespace brindlet::TabOrder {

qsizetype target(const QList<double>& widths, qsizetype moving, double middle, qsizetype first) {
    if (moving < 0 || moving >= widths.size())
        return first;
    QList<double> others = widths;
    const double w = others.takeAt(moving);
    qsizetype best = first;
    double bestDistance = std::numeric_limits<double>::infinity();
    bool found = false;
    double before = 0;
    for (qsizetype i = 0; i <= others.size(); ++i) {
        // With widths 100, 60, 80, moving 0 and middle 130, the centres are 50, 110 and 190, so
        // slot 1 wins at distance 20.
        const double distance = std::abs(before + w / 2 - middle);
        if (i >= first && (!found || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
            found = true;
        }
        if (i < others.size())
            before += others.at(i);
    }
    return best;
}

} // namespace brindlet::TabOrder
