/*
 * Decides the wording of times in a day's list and where the present moment falls in it. Clock
 * times are formatted by the TimeFormat passed in, and the present moment is a parameter, so
 * results depend on the arguments and the active translation. nextEventID and nowIndex answer for
 * the current day alone and rely on timed events being ordered by start, as DayContents::events
 * returns them.
 */
#include "core/Calendar/DayListRules.h"

#include <QCoreApplication>
#include <cmath>

namespace brindlet::DayListRules {

namespace {

QString allDay() {
    return QCoreApplication::translate("brindlet::DayListRules", "All day",
                                       "Calendar: the time of an all-day event in the day's list");
}

} // namespace

// Words the part of the event that touches the given day. An event from Monday 22:00 to Wednesday
// 10:00 reads "From 22:00" on Monday, "All day" on Tuesday and "Until 10:00" on Wednesday.
QString timeText(const CalendarEvent& event, const QDateTime& day, const CalendarMath& calendar,
                 const TimeFormat& time) {
    if (event.isAllDay)
        return allDay();
    const bool startsOnDay = calendar.isSameDay(event.start, day);
    const QString span = time(event.start) + QStringLiteral(" – ") + time(event.end);
    const QString until =
        QCoreApplication::translate(
            "brindlet::DayListRules", "Until %1",
            "Calendar: an event that began on an earlier day, and its end time (Until 10:00)")
            .arg(time(event.end));
    if (calendar.isSameDay(event.end, day))
        return startsOnDay ? span : until;
    const QDateTime nextDay = calendar.addDays(calendar.startOfDay(day), 1);
    // An end at the next midnight counts as ending on this day, so 22:00 to 00:00 shows its full
    // span instead of "From 22:00".
    if (nextDay.isValid() && event.end == nextDay)
        return startsOnDay ? span : until;
    if (startsOnDay)
        return QCoreApplication::translate(
                   "brindlet::DayListRules", "From %1",
                   "Calendar: an event that ends on a later day, and its start time (From 22:00)")
            .arg(time(event.start));
    // The event began earlier and ends later, so it fills the whole day.
    return allDay();
}

std::optional<QString> relativeText(const CalendarEvent& event, const QDateTime& now, bool isNext) {
    if (event.isAllDay)
        return std::nullopt;
    // The end is exclusive: an event from 10:00 to 11:00 is no longer going on at 11:00, and a
    // zero-length event never is.
    if (event.start <= now && event.end > now)
        return QCoreApplication::translate(
            "brindlet::DayListRules", "Now",
            "Calendar: after the time of an event that is going on (10:00 – 11:00 · Now)");
    if (!isNext)
        return std::nullopt;
    // Rounds up, so 61 seconds give 2 minutes, and the lower bound keeps the text from saying 0.
    const int minutes = std::max(1, int(std::ceil(double(now.msecsTo(event.start)) / 60000.0)));
    return QCoreApplication::translate(
               "brindlet::DayListRules", "in %1 min",
               "Calendar: after the time of the next event, how soon it starts (10:00 – 11:00 · in 20 min)")
        .arg(minutes);
}

QString reminderLine(const CalendarReminder& reminder, const TimeFormat& time) {
    const QString word = QCoreApplication::translate(
        "brindlet::DayListRules", "Reminder",
        "Calendar: shown above a reminder's title in the day's list (09:00 · Reminder)");
    if (reminder.hasTime && reminder.due)
        return time(*reminder.due) + QStringLiteral(" · ") + word;
    return word;
}

std::optional<QString> nextEventID(const QDateTime& day, const QList<CalendarEvent>& events,
                                   const QDateTime& now, const CalendarMath& calendar) {
    if (!calendar.isSameDay(day, now))
        return std::nullopt;
    // Takes the first match in list order, so the list must be sorted for it to be the soonest. A
    // start exactly 3600 seconds away still counts.
    for (const CalendarEvent& event : events)
        if (!event.isAllDay && event.start > now && now.secsTo(event.start) <= 3600)
            return event.id();
    return std::nullopt;
}

// Gives the list position before which the present moment belongs, counting all-day events in the
// index. With an all-day event at 0, one that ended at 10:00 at 1 and one from 11:00 at 2, the
// answer at 10:30 is 2.
std::optional<qsizetype> nowIndex(const QDateTime& day, const QList<CalendarEvent>& events,
                                  const QDateTime& now, const CalendarMath& calendar) {
    if (!calendar.isSameDay(day, now))
        return std::nullopt;
    bool someEnded = false;
    std::optional<qsizetype> firstRunning;
    qsizetype lastTimed = -1;
    for (qsizetype index = 0; index < events.size(); ++index) {
        const CalendarEvent& event = events[index];
        if (event.isAllDay)
            continue;
        lastTimed = index;
        if (event.end <= now)
            someEnded = true;
        else if (!firstRunning)
            firstRunning = index;
    }
    // Before any timed event has ended there is no position to give.
    if (!someEnded)
        return std::nullopt;
    // When all timed events are over, the position is just after the last of them, which may equal
    // the size of the list.
    return firstRunning ? *firstRunning : lastTimed + 1;
}

} // namespace brindlet::DayListRules
