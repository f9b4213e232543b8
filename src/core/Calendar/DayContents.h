#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/CalendarReminder.h"

#include <QDateTime>
#include <QList>

namespace brindlet {

// What one day of the Calendar column lists, computed from the loaded month without reading the
// store again.
namespace DayContents {

// The events lying on the day, all-day events first, then by start, then by title. An event
// spanning midnight is on both days; a zero-length one only on the day it stands in.
QList<CalendarEvent> events(const QDateTime& day, const QList<CalendarEvent>& loaded,
                            const CalendarMath& calendar);
// The reminders due on the day, completed ones included: open before completed, untimed before
// timed, then by due moment and title.
QList<CalendarReminder> reminders(const QDateTime& day, const QList<CalendarReminder>& loaded,
                                  const CalendarMath& calendar);

} // namespace DayContents

} // namespace brindlet
