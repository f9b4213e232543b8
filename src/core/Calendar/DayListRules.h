#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/CalendarReminder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// The texts and marks of a day's list of events and reminders.
namespace DayListRules {

using TimeFormat = std::function<QString(const QDateTime&)>;

// "All day", "10:00 – 11:00", "Until 02:00" or "From 22:00", as the event lies on the day.
QString timeText(const CalendarEvent& event, const QDateTime& day, const CalendarMath& calendar,
                 const TimeFormat& time);
// "Now" while it runs; "in N min" (rounded up, at least 1) for the next event; else nothing.
std::optional<QString> relativeText(const CalendarEvent& event, const QDateTime& now, bool isNext);
// "09:00 · Reminder", or "Reminder" for a reminder without a time.
QString reminderLine(const CalendarReminder& reminder, const TimeFormat& time);

// On today only: the first timed event starting after now and within the hour.
std::optional<QString> nextEventID(const QDateTime& day, const QList<CalendarEvent>& events,
                                   const QDateTime& now, const CalendarMath& calendar);
// On today only, once a timed event has ended: the index in `events` before which the now line
// stands (the size after the last timed event when all have ended).
std::optional<qsizetype> nowIndex(const QDateTime& day, const QList<CalendarEvent>& events,
                                  const QDateTime& now, const CalendarMath& calendar);

} // namespace DayListRules

} // namespace brindlet
