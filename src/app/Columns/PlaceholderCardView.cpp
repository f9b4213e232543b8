/*
 * Paints a translucent rounded card with a dashed outline and lets mouse events pass to what lies
 * beneath.
 */
#include "app/Columns/PlaceholderCardView.h"

#include "app/Look/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace brindlet {

PlaceholderCardView::PlaceholderCardView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("columns.placeholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlaceholderCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor strong = Theme::chosenStrong(Theme::chosenWash(), this);
    QPainterPath path;
    // A 2-wide pen reaches 1 to each side of the path, so the 1.5 inset keeps the straight edges
    // of the outline half a unit inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
    QColor fill = strong;
    fill.setAlphaF(0.1f);
    painter.fillPath(path, fill);
    QColor line = strong;
    line.setAlphaF(0.8f);
    QPen pen(line, 2);
    pen.setDashPattern({3, 2}); // 6 on, 4 off for a 2-point pen
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.drawPath(path);
}

} // namespace brindlet
