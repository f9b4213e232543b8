/*
 * Draws the grip and turns a left-button drag on it into a new size for the window it sits in. The
 * press stores the pointer position and the window's geometry in m_drag, moves and the release
 * pass through follow(), and the release clears m_drag. sizingStarted and sizingFinished frame
 * each drag.
 */
#include "app/Floating/ResizeGripView.h"

#include "app/Look/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brindlet {

ResizeGripView::ResizeGripView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("floating.resize"));
    setToolTip(tr("Drag to resize"));
    //: Accessibility: the corner that resizes a floating tool
    setAccessibleName(tr("Resize"));
    setCursor(Qt::SizeFDiagCursor);
}

void ResizeGripView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::color(ThemePalette::tertiaryIcon(), this), 1));
    // Three strokes in the corner; y from the bottom edge.
    const double mx = width();
    const double bottom = height();
    // Each stroke runs from the bottom edge to the right edge, and a larger reach puts it further
    // from the corner.
    for (const double reach : {4.0, 8.0, 12.0})
        painter.drawLine(QPointF(mx - reach, bottom - 2), QPointF(mx - 2, bottom - reach));
}

void ResizeGripView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWidget* target = window();
    if (!target || target == this)
        return;
    emit sizingStarted();
    m_drag = Drag{event->globalPosition(), target->geometry()};
}

void ResizeGripView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    follow(event->globalPosition());
}

void ResizeGripView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a drag does not end it.
    if (!m_drag || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    follow(event->globalPosition());
    m_drag.reset();
    emit sizingFinished();
}

// Qt's y grows downwards, so moving down makes the window taller.
void ResizeGripView::follow(const QPointF& global) {
    QWidget* target = window();
    const QSize minimum = target->minimumSize();
    // Measured from the press, not from the last move, so rounding does not add up. A window 300
    // wide, pressed at x 500 and dragged to 540.4, becomes 340 wide.
    const int width =
        std::max(minimum.width(), int(std::lround(m_drag->frame.width() + global.x() - m_drag->start.x())));
    const int height =
        std::max(minimum.height(), int(std::lround(m_drag->frame.height() + global.y() - m_drag->start.y())));
    target->setGeometry(m_drag->frame.x(), m_drag->frame.y(), width, height);
    target->repaint();
}

} // namespace brindlet
