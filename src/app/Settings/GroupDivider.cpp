/*
 * Draws a one-pixel-high line that grows only in width, in the theme's edge colour for the chosen
 * wash at 70 percent of that colour's own opacity.
 */
#include "app/Settings/GroupDivider.h"

#include "app/Look/Theme.h"

#include <QPainter>

namespace brindlet {

GroupDivider::GroupDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GroupDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor colour = Theme::washEdge(Theme::chosenWash(), this);
    colour.setAlphaF(colour.alphaF() * 0.7f);
    painter.fillRect(rect(), colour);
}

} // namespace brindlet
