/*
 * Splits a list of columns, in order, into those that fit side by side in a width and those that
 * wait.
 */
#include "core/Columns/ColumnFit.h"

#include <QDebug>
#include <cmath>

namespace brindlet::ColumnFit {

Result arrange(const QList<ColumnID>& columns, double availableWidth, double minimumWidth, double spacing) {
    if (columns.isEmpty())
        return {};
    const double width = availableWidth >= 0 ? availableWidth : 0; // NaN fails the test too
    const double minimum = std::isnan(minimumWidth) || minimumWidth <= absoluteMinimumWidth
                               ? absoluteMinimumWidth
                               : minimumWidth;
    // n columns need n * minimum + (n - 1) * spacing, so n is at most (width + spacing) / (minimum
    // + spacing). Width 500, minimum 150 and spacing 10 give 510 / 160 = 3.19, so 3 columns.
    const double divisor = minimum + spacing;
    const double quotient = (width + spacing) / divisor;

    qsizetype count = 1;
    if (divisor > 0 && std::isfinite(quotient)) {
        const double n = std::floor(quotient);
        // Compared as doubles first: a quotient beyond the list needs no conversion.
        if (n >= double(columns.size()))
            count = columns.size();
        else if (n > 0)
            count = qsizetype(n);
    }
    // count is between 1 and the list's size here, which both calls need.
    return {columns.first(count), columns.sliced(count)};
}

QDebug operator<<(QDebug debug, const Result& result) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "ColumnFit::Result(shown " << result.shown << ", waiting " << result.waiting << ')';
    return debug;
}

} // namespace brindlet::ColumnFit
