/*
 * Paints an optional fill and an optional border with a chosen set of rounded corners. paintEvent
 * builds both shapes with roundedPath and resolves the adaptive colours on each paint, so a
 * palette or style change needs no more than a repaint.
 */
#include "app/Kit/FillView.h"

#include "app/Look/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace brindlet {
namespace {

// A rectangle with only some corners rounded.
QPainterPath roundedPath(const QRectF& rect, double radius, int corners) {
    // The radius is held to half the shorter side so that arcs cannot overlap: a radius of 16 in a
    // 100 × 20 rectangle becomes 10.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    QPainterPath path;
    const auto corner = [&](int which) { return (corners & which) ? r : 0.0; };
    const double tl = corner(FillView::topLeft), tr = corner(FillView::topRight);
    const double bl = corner(FillView::bottomLeft), br = corner(FillView::bottomRight);
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Qt measures angles counter-clockwise from three o'clock, so each sweep of -90 continues the
    // clockwise outline. A square corner has a null arc rectangle, which adds nothing to the path.
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

FillView::FillView(QWidget* parent) : QWidget(parent) {}

void FillView::paintEvent(QPaintEvent*) {
    if (!fillColor && !(borderColor && borderWidth > 0))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, cornerRadius > 0);
    // The border lies inside the bounds, as a layer border does.
    const double inset = borderColor ? borderWidth / 2 : 0;
    const QRectF outer = QRectF(rect());
    const QPainterPath fill = roundedPath(outer, cornerRadius, maskedCorners);
    if (fillColor)
        painter.fillPath(fill, Theme::color(*fillColor, this));
    if (borderColor && borderWidth > 0) {
        painter.setPen(QPen(Theme::color(*borderColor, this), borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(outer.adjusted(inset, inset, -inset, -inset),
                                     std::max(0.0, cornerRadius - inset), maskedCorners));
    }
}

void FillView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

} // namespace brindlet
