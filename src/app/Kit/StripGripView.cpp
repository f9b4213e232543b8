/*
 * Paints a strip with six dots and tells a click from a drag by one stored event. A left press is
 * copied into m_press; the first move after it hands that copy to dragStarted and leaves m_press
 * empty, so the release that ends a drag opens no menu. A release that still finds m_press set
 * counts as a click and goes to performPress().
 */
#include "app/Kit/StripGripView.h"

#include "app/Look/Theme.h"
#include "platform/Headless/Headless.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace brindlet {

StripGripView::StripGripView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("floating.grip"));
    //: Tooltip: the grip at the side of a floating page made very low; Back and Reload are its buttons
    setToolTip(tr("Drag to move the page. Click for Back, Reload and more."));
    //: The ⋯ button in a tool's header
    setAccessibleName(tr("More"));
    setCursor(Qt::OpenHandCursor);
}

StripGripView::~StripGripView() = default;

QList<QPointF> StripGripView::dotOrigins() const {
    // The dots span 6.5 by 11 (last offset plus a dot's width of 2), and the extra 1 leaves out
    // the divider at the right edge. A width of 14 gives x0 = (14 - 1 - 6.5) / 2 = 3.25.
    const double x0 = (width() - 1 - 6.5) * 0.5;
    const double y0 = (height() - 11) * 0.5;
    QList<QPointF> origins;
    for (const double dy : {0.0, 4.5, 9.0})
        for (const double dx : {0.0, 4.5})
            origins.append(QPointF(x0 + dx, y0 + dy));
    return origins;
}

void StripGripView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    QColor wash = palette().color(QPalette::WindowText);
    wash.setAlphaF(0.06f);
    painter.fillRect(rect(), wash);
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), Theme::color(ThemePalette::divider(), this));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::PlaceholderText));
    for (const QPointF& origin : dotOrigins())
        painter.drawEllipse(QRectF(origin, QSizeF(2, 2)));
}

void StripGripView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Qt's event does not outlive this handler, hence the copy.
    m_press.reset(static_cast<QMouseEvent*>(event->clone()));
}

void StripGripView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // Emptied before the signal, so further moves cannot start a second drag. The copy dies when
    // this handler returns, so receivers must not keep the pointer.
    const std::unique_ptr<QMouseEvent> press = std::move(m_press);
    emit dragStarted(press.get());
}

void StripGripView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_press) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_press.reset();
    performPress();
}

bool StripGripView::performPress() {
    if (!menuMaker)
        return true;
    if (const std::unique_ptr<QMenu> menu = menuMaker())
        Headless::popUpUnlessHeadless(*menu, mapToGlobal(QPoint(width() + 2, 0)));
    return true;
}

} // namespace brindlet
