/*
 * Turns calendars' colour components into Qt colours and puts colours on widgets and menu-sized
 * icons. A calendar without usable components comes out grey.
 */
#include "app/Calendar/CalendarColors.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace brindlet::CalendarColors {

QColor color(const QList<double>& components) {
    // Exactly three components, red, green and blue from 0 to 1, make a colour: 1, 0.5, 0 is
    // orange. Any other count, none included, gives the grey.
    if (components.size() != 3)
        return QColor(142, 142, 147);
    return QColor::fromRgbF(float(components[0]), float(components[1]), float(components[2]));
}

QColor color(const QList<CalendarInfo>& calendars, const QString& calendarID) {
    for (const CalendarInfo& info : calendars)
        if (info.id == calendarID)
            return color(info.color);
    // An unknown calendar passes an empty list, which gives the same grey.
    return color(QList<double>{});
}

void setTextColor(QWidget* widget, const QColor& color) {
    // Reused rows set their colours on every fill; an unchanged palette costs nothing then.
    if (widget->palette().color(QPalette::WindowText) == color &&
        widget->palette().color(QPalette::Text) == color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QIcon swatch(const QColor& color) {
    // 20 pixels at a ratio of 2 are 10 units across, and the painter draws in units: the 8-unit
    // circle starting at 1 leaves a margin of 1 on each side.
    QPixmap image(20, 20);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 8, 8));
    return QIcon(image);
}

} // namespace brindlet::CalendarColors
