/*
 * Paints the divider and turns a left-button drag into signals: a press starts it, moves emit
 * dragged, and the release emits a last dragged, then dragEnded.
 */
#include "app/Notes/SplitDividerView.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace brindlet {

SplitDividerView::SplitDividerView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notes.divider"));
    setCursor(Qt::SplitHCursor);
    setAccessibleName(QStringLiteral("splitter"));
}

void SplitDividerView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    // Only the pixel column at x = 3 is painted, whatever the widget's width.
    painter.fillRect(QRect(3, 0, 1, height()), Theme::color(ThemePalette::divider(), this));
}

// The divider may itself move during a drag, so its own x would be no steady measure.
double SplitDividerView::parentX(const QMouseEvent* event) const {
    return parentWidget() ? mapToParent(event->position()).x() : event->position().x();
}

void SplitDividerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    m_dragging = true;
}

void SplitDividerView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        emit dragged(parentX(event));
}

void SplitDividerView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    emit dragged(parentX(event));
    emit dragEnded();
}

} // namespace brindlet
