#pragma once

#include "core/Columns/LayoutMode.h"
#include "core/Settings/PanelStyle.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace brindlet {

// Where the parts of a panel's miniature go in a picture of the given size: the sidebar with
// its three dots and the columns, each column with the widths of its text lines.
struct PanelPictureLayout {
    struct Column {
        QRectF frame;
        QList<double> lines;
    };

    QRectF sidebar;
    QList<QRectF> dots;
    QList<Column> columns;

    static PanelPictureLayout make(PanelStyle style, LayoutMode layout, int columnCount, const QSizeF& size);
    // The widths of the text lines drawn in the column at each position.
    static const QList<QList<double>>& lineWidths();
};

} // namespace brindlet
