/*
 * Paints a red dot at the left edge and a thin line across the widget, both centred on its height.
 */
#include "app/Calendar/NowLineView.h"

#include <QPainter>

namespace brindlet {

NowLineView::NowLineView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendar.nowLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NowLineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor red(255, 59, 48);
    painter.setBrush(red);
    const double middle = height() / 2.0;
    painter.drawEllipse(QRectF(0, middle - 3, 6, 6));
    // The line starts at 4, inside the 6 wide dot, so no gap shows between them.
    painter.fillRect(QRectF(4, middle - 0.5, width() - 4, 1), red);
}

} // namespace brindlet
