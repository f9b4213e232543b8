#pragma once

#include "core/Columns/ColumnID.h"

#include <QList>

class QDebug;

namespace brindlet {

// How many columns of a list stand side by side in a width; the rest wait.
namespace ColumnFit {

// No column is ever planned narrower than this.
inline constexpr double absoluteMinimumWidth = 40;

struct Result {
    QList<ColumnID> shown;
    QList<ColumnID> waiting;
    friend bool operator==(const Result&, const Result&) = default;
};

// At least one column is always shown. A width that is negative or not a number counts as 0;
// a minimum that is not a number counts as the absolute minimum; when minimum + spacing is not
// a positive number, or the quotient is not finite, one column is shown.
Result arrange(const QList<ColumnID>& columns, double availableWidth, double minimumWidth, double spacing);

QDebug operator<<(QDebug debug, const Result& result);

} // namespace ColumnFit

} // namespace brindlet
