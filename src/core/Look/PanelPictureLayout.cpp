/*
 * Computes the rectangles for a small picture of the panel: the size is inset, a sidebar strip
 * with dots is cut off the left, and the rest is divided among the columns. Columns either stand
 * side by side or, in the other layouts with three or more, form one fixed column beside one or
 * two stacks. Frames are appended in position order, and the position also picks a column's text
 * lines.
 */
#include "core/Look/PanelPictureLayout.h"

#include <algorithm>

namespace brindlet {

namespace {

// Splits a length into `count` equal parts with `gap` between them.
QList<QRectF> split(const QRectF& area, int count, double gap, bool across) {
    QList<QRectF> out;
    const double whole = across ? area.width() : area.height();
    // A width of 100 in 3 parts with a gap of 3 gives (100 - 6) / 3, about 31.3 each.
    const double part = (whole - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
        const double start = (across ? area.left() : area.top()) + i * (part + gap);
        out.append(across ? QRectF(start, area.top(), part, area.height())
                          : QRectF(area.left(), start, area.width(), part));
    }
    return out;
}

} // namespace

const QList<QList<double>>& PanelPictureLayout::lineWidths() {
    static const QList<QList<double>> widths{{14, 9, 12, 10}, {10, 14, 7}, {12, 8, 13},
                                             {16, 10},        {12, 15},    {9, 13, 8}};
    return widths;
}

PanelPictureLayout PanelPictureLayout::make(PanelStyle style, LayoutMode layout, int columnCount,
                                            const QSizeF& size) {
    const bool cards = style == PanelStyle::cards;
    const double inset = cards ? 4 : 0;
    const double spacing = cards ? 3 : 0;
    const double gap = cards ? 3 : 0.75;
    const QRectF panel = QRectF(QPointF(), size).adjusted(inset, inset, -inset, -inset);

    PanelPictureLayout out;
    const double sidebarWidth = cards ? 7 : 11;
    out.sidebar = QRectF(panel.left(), panel.top(), sidebarWidth, panel.height());
    const double dot = 4.5;
    double dotTop = panel.top() + (cards ? 2 : 5);
    for (int i = 0; i < 3; ++i, dotTop += dot + 3)
        out.dots.append(QRectF(out.sidebar.center().x() - dot / 2, dotTop, dot, dot));

    const QRectF area(out.sidebar.right() + spacing, panel.top(),
                      panel.right() - out.sidebar.right() - spacing, panel.height());
    // The upper bound matches the six entries of lineWidths(), which are indexed by position; the
    // lower one keeps split() from dividing by zero.
    const int n = std::clamp(columnCount, 1, 6);
    const auto column = [](const QRectF& frame, int position) {
        return Column{frame, lineWidths()[position]};
    };
    if (layout == LayoutMode::columns || columnCount < 3) {
        const QList<QRectF> frames = split(area, n, gap, true);
        for (int i = 0; i < n; ++i)
            out.columns.append(column(frames[i], i));
        return out;
    }
    // With 4 columns one stack of 3 follows the fixed column; 5 give stacks of 2 and 2, and 6 give
    // 3 and 2.
    const int top = columnCount < 5 ? n - 1 : n / 2;
    const double fixed = columnCount < 5 ? 30 : 22;
    out.columns.append(column(QRectF(area.left(), area.top(), fixed, area.height()), 0));
    const QRectF rest(area.left() + fixed + gap, area.top(), area.width() - fixed - gap, area.height());
    const int stacks = top < n - 1 ? 2 : 1;
    const QList<QRectF> stackFrames = split(rest, stacks, gap, true);
    int position = 1;
    for (int s = 0; s < stacks; ++s) {
        const int count = s == 0 ? top : n - 1 - top;
        for (const QRectF& frame : split(stackFrames[s], count, gap, false))
            out.columns.append(column(frame, position++));
    }
    return out;
}

} // namespace brindlet
