/*
 * Paints a one-pixel line across its width, in a colour derived from the theme's wash edge.
 */
#include "app/Kit/Settings/GroupDivider.h"

#include "app/Look/Theme.h"

#include <QPainter>

namespace brindlet {

GroupDivider::GroupDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor GroupDivider::colour(const QWidget* widget) {
    QColor colour = Theme::washEdge(Theme::chosenWash(), widget);
    // Scales the existing opacity instead of replacing it: an edge at 0.5 ends up at 0.35.
    colour.setAlphaF(colour.alphaF() * 0.7f);
    return colour;
}

void GroupDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour(this));
}

} // namespace brindlet
