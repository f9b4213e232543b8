#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarMath.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace brindlet {

// The measures of the Calendar column's month view that do not need widgets. s is the text scale.
namespace MonthLayout {

// Rounded to the nearest whole number, halves away from zero.
int rnd(double value);
int headerHeight(double s);
int weekdayRowHeight(double s);
int rowHeight(double s);
// Header, weekday row, the weeks (6 while there is no grid) and a margin.
int preferredHeight(int weeks, double s);

struct Rows {
    int first = 0;
    int count = 0;
    double height = 0;
    friend bool operator==(const Rows&, const Rows&) = default;
};
// The band of whole weeks that fits below the weekday row, keeping the selected week in view.
Rows visibleRows(int weeks, int selectedRow, double viewHeight, double s);

struct Columns {
    double gridStart = 0;
    double weekColumn = 0; // 0: no week numbers
    double cellWidth = 0;
    double firstDayX() const { return gridStart + weekColumn; }
};
Columns columns(double viewWidth, double s);

// The calendars with events on the day, each once, in the order of its first event; at most four.
QStringList dots(const QDateTime& day, const QList<CalendarEvent>& events, const CalendarMath& calendar);

} // namespace MonthLayout

} // namespace brindlet
