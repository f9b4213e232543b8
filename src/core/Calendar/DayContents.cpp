/*
 * Filters the loaded events or reminders down to one day and sorts them for display. Both
 * functions take the day as the half-open span from bounds, copy the matching items and sort the
 * copies by a tuple key, leaving the loaded list untouched.
 */
#include "core/Calendar/DayContents.h"

#include <algorithm>
#include <tuple>

namespace brindlet::DayContents {

namespace {

std::pair<QDateTime, QDateTime> bounds(const QDateTime& day, const CalendarMath& calendar) {
    const QDateTime start = calendar.startOfDay(day);
    const QDateTime next = calendar.addDays(start, 1);
    // When the next day cannot be computed the span is empty, so no reminder can fall in it.
    return {start, next.isValid() ? next : start};
}

} // namespace

QList<CalendarEvent> events(const QDateTime& day, const QList<CalendarEvent>& loaded,
                            const CalendarMath& calendar) {
    const auto [dayStart, dayEnd] = bounds(day, calendar);
    QList<CalendarEvent> onDay;
    for (const CalendarEvent& event : loaded) {
        if (event.start >= dayEnd)
            continue;
        // An event that ends exactly at the day's first moment does not overlap it: 22:00 to 00:00
        // stays off the following day.
        const bool overlaps = event.end > dayStart;
        // Matters for a zero-length event at midnight, whose end is not after dayStart and which
        // would otherwise be on no day.
        const bool standsIn = event.end == event.start && event.start >= dayStart;
        if (overlaps || standsIn)
            onDay.append(event);
    }
    const auto key = [](const CalendarEvent& event) {
        return std::make_tuple(event.isAllDay ? 0 : 1, event.start.toMSecsSinceEpoch(), event.title);
    };
    // The sort is stable, so events with equal keys keep their loaded order.
    std::stable_sort(onDay.begin(), onDay.end(),
                     [&key](const CalendarEvent& a, const CalendarEvent& b) { return key(a) < key(b); });
    return onDay;
}

QList<CalendarReminder> reminders(const QDateTime& day, const QList<CalendarReminder>& loaded,
                                  const CalendarMath& calendar) {
    const auto [dayStart, dayEnd] = bounds(day, calendar);
    QList<CalendarReminder> onDay;
    for (const CalendarReminder& reminder : loaded)
        if (reminder.due && *reminder.due >= dayStart && *reminder.due < dayEnd)
            onDay.append(reminder);
    // False sorts before true, which puts open before completed and untimed before timed. The
    // filter above admits no reminder without a due date, so value_or just gives the expression a
    // value to fall back on.
    const auto key = [&dayStart](const CalendarReminder& reminder) {
        return std::make_tuple(reminder.isCompleted, reminder.hasTime,
                               reminder.due.value_or(dayStart).toMSecsSinceEpoch(), reminder.title);
    };
    std::stable_sort(
        onDay.begin(), onDay.end(),
        [&key](const CalendarReminder& a, const CalendarReminder& b) { return key(a) < key(b); });
    return onDay;
}

} // namespace brindlet::DayContents
