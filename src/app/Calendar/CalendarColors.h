#pragma once

#include "core/Calendar/CalendarInfo.h"

#include <QColor>
#include <QIcon>
#include <QList>

class QWidget;

namespace brindlet {

// How the Calendar column paints a calendar's colour.
namespace CalendarColors {

// The sRGB colour of exactly three components, else grey.
QColor color(const QList<double>& components);
QColor color(const QList<CalendarInfo>& calendars, const QString& calendarID);
// A text colour through the palette (style sheets cost too much for rows made by the hundred).
void setTextColor(QWidget* widget, const QColor& color);
// A 10 × 10 image with a disc 8 across, for calendar menus and pop-ups.
QIcon swatch(const QColor& color);

} // namespace CalendarColors

} // namespace brindlet
