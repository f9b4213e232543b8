/*
 * Works out the span of days to load and the day to select when the month changes, leaving the
 * date arithmetic to CalendarMath. Where a result is invalid, the functions fall back to a moment
 * they were given or have already formed.
 */
#include "core/Calendar/MonthNavigation.h"

#include <algorithm>

namespace brindlet::MonthNavigation {

Range loadRange(const MonthGrid& grid, const QDateTime& selectedDay, const CalendarMath& calendar) {
    const QList<QDateTime> days = grid.days();
    const QDateTime from = days.isEmpty() ? selectedDay : days.first();
    const QDateTime last = days.isEmpty() ? selectedDay : days.last();
    const QDateTime to = calendar.addDays(last, 1);
    return {from, to.isValid() ? to : selectedDay};
}

QDateTime goToMonth(const QDateTime& selectedDay, const QDateTime& month, const CalendarMath& calendar) {
    const int dayOfMonth = calendar.day(selectedDay).day();
    const QDateTime first = calendar.startOfMonth(month);
    if (!first.isValid())
        return month;
    // 28 stands in when the length comes out as 0, as it does for an invalid QDate; no month is
    // shorter.
    const int length = calendar.day(first).daysInMonth();
    // first is already day 1, hence the - 1: day 31 in a 30-day month adds min(30, 31) - 1 = 29
    // days and lands on the 30th.
    const QDateTime target = calendar.addDays(first, std::min(length > 0 ? length : 28, dayOfMonth) - 1);
    return target.isValid() ? target : first;
}

QDateTime neighbor(const QDateTime& selectedDay, int offset, const CalendarMath& calendar) {
    const QDateTime moved = calendar.addMonths(selectedDay, offset);
    return calendar.startOfDay(moved.isValid() ? moved : selectedDay);
}

} // namespace brindlet::MonthNavigation
