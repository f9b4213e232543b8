/*
 * Paints the ground behind a ClipRowView, a child widget that fills this one and so draws over it.
 * The setters store the row's state and ask for a repaint only when something changed.
 * paintEvent() then picks what to paint from the ground given at construction and that state.
 */
#include "app/Clipboard/ClipTableRowView.h"

#include "app/Clipboard/ClipRowView.h"
#include "app/Look/Theme.h"
#include "core/Look/AdaptiveColor.h"
#include "core/Look/ThemePalette.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace brindlet {

AdaptiveColor ClipTableRowView::currentFill() {
    return {ThemeColor{{0.42, 0.36, 0.86}, 0.11}, ThemeColor{{0.62, 0.56, 1.0}, 0.16}, std::nullopt,
            std::nullopt};
}

ClipTableRowView::ClipTableRowView(Ground ground, QWidget* parent)
    : QWidget(parent), m_row(new ClipRowView(this)), m_ground(ground) {}

void ClipTableRowView::setFlags(bool current, bool last, bool lifted) {
    if (current == m_current && last == m_last && lifted == m_lifted)
        return;
    m_current = current;
    m_last = last;
    m_lifted = lifted;
    update();
}

void ClipTableRowView::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void ClipTableRowView::resizeEvent(QResizeEvent*) {
    m_row->setGeometry(rect());
}

void ClipTableRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // On this ground only the selection shows; the current, last and lifted flags have no effect
    // here.
    if (m_ground == Ground::window) {
        if (!m_selected)
            return;
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.18f);
        QPainterPath selection;
        selection.addRoundedRect(bounds.adjusted(4, 0, -4, 0), 9, 9);
        painter.fillPath(selection, accent);
        return;
    }
    if (m_lifted) {
        QPainterPath ground;
        ground.addRoundedRect(bounds.adjusted(4, 0, -4, 0), 8, 8);
        painter.fillPath(ground, Theme::columnBackground(this));
        // Tinted over the background in the same rounded shape, so a lifted row can still show as
        // current.
        if (m_current)
            painter.fillPath(ground, Theme::color(currentFill(), this));
        return;
    }
    if (m_current)
        painter.fillRect(bounds, Theme::color(currentFill(), this));
    // QRectF's bottom is top plus height, so in a row 40 high the line covers 39 to 40. At width
    // 300 it is 286 long; below 14 the length stays 0.
    if (!m_last)
        painter.fillRect(QRectF(14, bounds.bottom() - 1, std::max(0.0, bounds.width() - 14), 1),
                         Theme::color(ThemePalette::divider(), this));
}

} // namespace brindlet
