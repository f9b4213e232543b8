/*
 * Computes the heights, columns and visible weeks of a month view, and the calendars to mark on a
 * day. Each height is scaled and rounded on its own, and preferredHeight and visibleRows add up
 * the same rounded values, so they agree on where the weeks begin.
 */
#include "core/Calendar/MonthLayout.h"

#include <algorithm>
#include <cmath>

namespace brindlet::MonthLayout {

int rnd(double value) {
    return int(std::round(value));
}

int headerHeight(double s) {
    return rnd(34 * s);
}

int weekdayRowHeight(double s) {
    return rnd(18 * s);
}

int rowHeight(double s) {
    return rnd(30 * s);
}

// At scale 1, six weeks need 34 + 18 + 6 * 30 + 8 = 240.
int preferredHeight(int weeks, double s) {
    return headerHeight(s) + weekdayRowHeight(s) + rowHeight(s) * weeks + 8;
}

Rows visibleRows(int weeks, int selectedRow, double viewHeight, double s) {
    const double available = viewHeight - (headerHeight(s) + weekdayRowHeight(s)) - 4;
    const int fit = int(available / rowHeight(s));
    Rows rows;
    // Puts the selected week in the middle, or just above it for an even count, then keeps the
    // band inside the month: of 6 weeks with 3 visible, row 5 gives 5 - 1 = 4, pulled back to 3.
    const auto centred = [&](int visible) {
        rows.count = visible;
        rows.first = std::min(std::max(selectedRow - (visible - 1) / 2, 0), weeks - visible);
    };
    if (fit < 1 && weeks < 2)
        rows.count = weeks;
    else if (fit < 1)
        centred(1);
    else if (fit >= weeks)
        rows.count = weeks;
    else
        centred(fit);
    rows.height = rowHeight(s);
    // A lone row shrinks to the room there is: at scale 1 with 20 available it is 20 high, not 30,
    // and it never goes below 0.
    if (rows.count == 1)
        rows.height = std::min(double(rowHeight(s)), available < 0 ? 0.0 : std::floor(available));
    return rows;
}

Columns columns(double viewWidth, double s) {
    Columns result;
    const bool weekNumbers = viewWidth >= 200;
    result.weekColumn = weekNumbers ? rnd(22 * s) : 0;
    result.gridStart = weekNumbers ? 6 : 2;
    const double margins = weekNumbers ? 12 : 4;
    // Widths keep their fraction: at scale 1 a view 220 wide gives (220 - 12 - 22) / 7, about
    // 26.6.
    result.cellWidth = std::max(0.0, (viewWidth - margins - result.weekColumn) / 7);
    return result;
}

QStringList dots(const QDateTime& day, const QList<CalendarEvent>& events, const CalendarMath& calendar) {
    const QDateTime dayStart = calendar.startOfDay(day);
    // If the next day cannot be formed, the day shrinks to its first instant, and only events that
    // run across that instant are found.
    QDateTime dayEnd = calendar.addDays(dayStart, 1);
    if (!dayEnd.isValid())
        dayEnd = dayStart;
    QStringList ids;
    for (const CalendarEvent& event : events) {
        // An event that ends exactly at the day's start does not mark the day.
        if (event.start < dayEnd && event.end > dayStart && !ids.contains(event.calendarID)) {
            ids.append(event.calendarID);
            if (ids.size() == 4)
                break;
        }
    }
    return ids;
}

} // namespace brindlet::MonthLayout
