/*
 * Turns mouse input on the gap between two cards into signals and paints its line and grip. Both
 * press handlers feed one click count to clicked(), where a first click starts a drag and later
 * ones ask for evening out. Moves and the release are reported only while that drag runs. Without
 * a handle nothing is painted and no drag starts.
 */
#include "app/Columns/LayoutHandleView.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

namespace brindlet {

LayoutHandleView::LayoutHandleView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("layout.handle"));
    //: Accessibility: the handle between two tools
    setAccessibleName(tr("Divider"));
    setToolTip(tr("Drag to resize. Double-click to even out the two beside it; Shift-double-click, its "
                  "whole row or column; triple-click, all."));
    setAttribute(Qt::WA_Hover);
}

void LayoutHandleView::updateCursor() {
    if (!handle)
        unsetCursor();
    else
        setCursor(handle->axis == LayoutAxis::row ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void LayoutHandleView::paintEvent(QPaintEvent*) {
    if (!handle)
        return;
    QPainter painter(this);
    const bool row = handle->axis == LayoutAxis::row;
    if (showsLine) {
        const QRectF bounds = rect();
        // One unit wide and centred: a handle 9 wide has its centre at 4.5, so the line covers 4
        // to 5.
        const QRectF line = row ? QRectF(bounds.center().x() - 0.5, 0, 1, bounds.height())
                                : QRectF(0, bounds.center().y() - 0.5, bounds.width(), 1);
        painter.fillRect(line, Theme::color(ThemePalette::divider(), this));
    }
    if (m_showsGrip)
        Theme::drawGrip(painter, rect(), row, this);
}

void LayoutHandleView::setShowsGrip(bool on) {
    if (m_showsGrip == on)
        return;
    m_showsGrip = on;
    update();
}

void LayoutHandleView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setShowsGrip(true);
}

void LayoutHandleView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // A drag can carry the pointer off the handle, so the grip stays until the release.
    setShowsGrip(m_dragging);
}

void LayoutHandleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Qt reports double clicks but not triple ones: count presses that follow within the interval.
    const quint64 now = event->timestamp();
    const quint64 interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The interval runs from the previous press, not the first. With an interval of 400 ms,
    // presses at 1000, 1300 and 1600 count 1, 2, 3, and one at 2100 starts again at 1.
    m_clicks = m_clicks > 0 && now - m_lastPress <= interval ? m_clicks + 1 : 1;
    m_lastPress = now;
    clicked(m_clicks, event->modifiers());
}

void LayoutHandleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // Qt sends the second press and then the double click for the same click: count it once.
    if (event->timestamp() == m_lastPress && m_clicks >= 2)
        return;
    m_lastPress = event->timestamp();
    // Counts as the second click at least, even if no press was counted before it; after a count
    // of 2 it gives 3.
    m_clicks = std::max(m_clicks + 1, 2);
    clicked(m_clicks, event->modifiers());
}

void LayoutHandleView::clicked(int count, Qt::KeyboardModifiers modifiers) {
    if (!handle || !window())
        return;
    // Counts above three ask for the whole tree again.
    if (count > 2) {
        emit evenOutRequested(*handle, EvenOut::wholeTree);
        return;
    }
    if (count == 2) {
        emit evenOutRequested(*handle,
                              modifiers.testFlag(Qt::ShiftModifier) ? EvenOut::split : EvenOut::pair);
        return;
    }
    if (m_dragging)
        return;
    m_dragging = true;
    emit draggingChanged(true);
}

double LayoutHandleView::position(const QPointF& globalPoint) const {
    // Measured from the container, which does not move while the handle view does.
    const QPointF point =
        parentWidget() ? parentWidget()->mapFromGlobal(globalPoint) : mapFromGlobal(globalPoint);
    // Only a stack measures along y; without a handle the result is x.
    return handle && handle->axis == LayoutAxis::stack ? point.y() : point.x();
}

void LayoutHandleView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !handle)
        return QWidget::mouseMoveEvent(event);
    emit moved(*handle, position(event->globalPosition()), false);
}

void LayoutHandleView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The handle may be replaced while the drag moves it; the last one given is the one to end.
    if (handle)
        emit moved(*handle, position(event->globalPosition()), true);
    // Cleared after the final move but before the signal, so a listener that asks isDragging()
    // already gets false.
    m_dragging = false;
    emit draggingChanged(false);
    // Leaving during the drag kept the grip, so whether it shows is settled here by where the
    // pointer ended.
    setShowsGrip(rect().contains(event->position().toPoint()));
}

} // namespace brindlet
