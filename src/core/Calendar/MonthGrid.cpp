/*
 * Builds a month's weeks at construction, stepping by QDate and turning each day into its start
 * moment through the CalendarMath, and joins them into one list on request.
 */
#include "core/Calendar/MonthGrid.h"

namespace brindlet {

MonthGrid::MonthGrid(const QDateTime& containing, const CalendarMath& calendar)
    : month(calendar.startOfMonth(containing)) {
    const QDate first = calendar.day(month);
    // Stepping back from the next month's first day copes with every month length: 1 February
    // leads to 1 March, then to 28 or 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    QDate weekStart = calendar.startOfWeek(first);
    while (weekStart <= last) {
        Week week;
        for (int index = 0; index < 7; ++index)
            week.days.append(calendar.startOfDay(weekStart.addDays(index)));
        // The fourth day settles the number at a year's edge; in a week from Monday it is the
        // Thursday, as in ISO 8601.
        week.number = calendar.weekOfYear(weekStart.addDays(3));
        weeks.append(week);
        weekStart = weekStart.addDays(7);
    }
}

QList<QDateTime> MonthGrid::days() const {
    QList<QDateTime> all;
    for (const Week& week : weeks)
        all.append(week.days);
    return all;
}

} // namespace brindlet
