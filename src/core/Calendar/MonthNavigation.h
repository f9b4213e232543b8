#pragma once

#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/MonthGrid.h"

#include <QDateTime>

namespace brindlet {

// Which days the Calendar column loads and which day a move to another month selects.
namespace MonthNavigation {

struct Range {
    QDateTime from;
    QDateTime to;
};

// From the grid's first day to the start of the day after its last, so the neighbouring months'
// days that fill the first and last week show their events; the selected day stands in for dates
// that cannot be formed.
Range loadRange(const MonthGrid& grid, const QDateTime& selectedDay, const CalendarMath& calendar);
// The same day of the month as the selected day in the month of `month`, clamped to its last day
// (31 January to February selects the 28th or 29th).
QDateTime goToMonth(const QDateTime& selectedDay, const QDateTime& month, const CalendarMath& calendar);
// The start of the day `offset` months from the selected day.
QDateTime neighbor(const QDateTime& selectedDay, int offset, const CalendarMath& calendar);

} // namespace MonthNavigation

} // namespace brindlet
