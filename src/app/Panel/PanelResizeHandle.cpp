/*
 * Turns left-button drags on the strip into height requests and a double click into a reset
 * request. The widget never resizes anything itself: it emits heights, unclamped, and leaves the
 * rest to the receivers. A drag runs from press to release, with m_dragging deciding whether moves
 * count and whether the grip stays visible.
 */
#include "app/Panel/PanelResizeHandle.h"

#include "app/Look/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace brindlet {

PanelResizeHandle::PanelResizeHandle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panel.resizeHandle"));
    //: Accessibility: the handle that changes the panel's height
    setAccessibleName(tr("Panel height"));
    setToolTip(tr("Drag to change the panel's height. Double-click to reset it."));
    setCursor(Qt::SizeVerCursor);
    setAttribute(Qt::WA_Hover);
}

void PanelResizeHandle::paintEvent(QPaintEvent*) {
    if (!m_showsGrip)
        return;
    QPainter painter(this);
    Theme::drawGrip(painter, rect(), false, this);
}

void PanelResizeHandle::setShowsGrip(bool on) {
    if (m_showsGrip == on)
        return;
    m_showsGrip = on;
    update();
}

void PanelResizeHandle::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setShowsGrip(true);
}

void PanelResizeHandle::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setShowsGrip(m_dragging);
}

double PanelResizeHandle::heightAt(const QPointF& globalPoint) const {
    // Global coordinates keep the result steady while the window changes size under the drag: with
    // the window's top at 30 and the pointer at 430, the height is 400.
    return globalPoint.y() - window()->geometry().top();
}

void PanelResizeHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    emit draggingChanged(true);
}

void PanelResizeHandle::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // Qt sends this in place of the second press, so m_dragging stays false and the release that
    // follows emits no final height over the reset.
    emit resetRequested();
}

void PanelResizeHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    emit resizeRequested(heightAt(event->globalPosition()), false);
}

void PanelResizeHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before the signals, so receivers already see isDragging() as false; the final height
    // still goes out before the end of the drag.
    m_dragging = false;
    emit resizeRequested(heightAt(event->globalPosition()), true);
    emit draggingChanged(false);
    // The button may come up away from the strip, so the grip follows the pointer's real position.
    setShowsGrip(rect().contains(event->position().toPoint()));
}

} // namespace brindlet
