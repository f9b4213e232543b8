#pragma once

#include "core/Columns/LayoutAxis.h"

#include <QList>
#include <QRectF>

class QDebug;

namespace brindlet {

// The draggable gap between child index and index + 1 of the split at path.
struct LayoutHandle {
    QList<int> path; // child indices from the root down to the split; [] for the root
    int index = 0;
    LayoutAxis axis = LayoutAxis::row;
    QRectF rect; // the gap, across the whole split

    friend bool operator==(const LayoutHandle&, const LayoutHandle&) = default;
};

QDebug operator<<(QDebug debug, const LayoutHandle& handle);

} // namespace brindlet
