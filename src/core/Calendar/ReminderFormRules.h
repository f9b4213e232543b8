#pragma once

#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/ReminderDraft.h"
#include "core/Calendar/ReminderFormValues.h"

#include <optional>

namespace brindlet {

// The reminder side of the event form without widgets.
namespace ReminderFormRules {

// The list a new reminder goes to: the store's default list, else the first list that can be
// changed, else none ("").
QString listFor(const std::optional<QString>& defaultList, const QList<CalendarInfo>& lists);

// A new reminder made from what the event side shows when the form switches to Reminder: due on
// the start day, at the start time unless the event is all-day or the time cannot be read.
ReminderDraft fromEvent(const QString& title, const QDateTime& startDay, const QString& startTime,
                        bool isAllDay, const QString& listID, const CalendarMath& calendar);

// The controls' values for a draft; `fallbackDay` is shown (switched off) without a due date.
ReminderFormValues values(const ReminderDraft& draft, const QDateTime& fallbackDay,
                          const CalendarMath& calendar);

// The number to store for the menu's choice: the stored number stays while the choice still
// shows it (3 stays 3), else the choice's own number.
int priorityNumber(ReminderPriority chosen, int stored);

// The reminder the values describe; none while the time is switched on but cannot be read.
std::optional<ReminderDraft> draft(const ReminderDraft& base, const ReminderFormValues& values,
                                   const CalendarMath& calendar);

} // namespace ReminderFormRules

} // namespace brindlet
