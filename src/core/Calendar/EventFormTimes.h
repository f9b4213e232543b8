#pragma once

#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/ClockTime.h"
#include "core/Calendar/EventDraft.h"
#include "core/Calendar/EventFormValues.h"

#include <QString>
#include <optional>

namespace brindlet {

// The event form's times without widgets: the draft its controls describe, typed times
// rewritten and the end kept in step, picked days, and the duration line and summary.
namespace EventFormTimes {

// The clock time in the user's short style, the same on every date.
QString timeText(ClockTime time);

// The event the values describe, from the draft the form was opened with; none while a time
// box holds no time (timed events only). `original` is the text the form was opened with.
std::optional<EventDraft> draft(const EventDraft& base, const ItemText& original,
                                const EventFormValues& values, const CalendarMath& calendar);

// A time typed into the start box: rewritten in the user's style, and the end moved so that
// the event keeps its length (past midnight too). Unreadable text stays as typed.
void startTimeTyped(EventFormValues& values, const CalendarMath& calendar);
// A time typed into the end box: rewritten, and the length follows (0 for an end before the
// start).
void endTimeTyped(EventFormValues& values, const CalendarMath& calendar);
// The start day picked: the end day keeps its distance in days from the start day shown
// before the pick.
void startDayPicked(EventFormValues& values, const QDateTime& day, const CalendarMath& calendar);
// The end day picked: the length follows, so a later start time keeps this end.
void endDayPicked(EventFormValues& values, const QDateTime& day, const CalendarMath& calendar);

struct Line {
    QString text;
    bool problem = false;
    friend bool operator==(const Line&, const Line&) = default;
};
// The line under the times: the days of an all-day event, the length of a timed one, or what
// is wrong.
Line durationLine(const EventFormValues& values, const std::optional<EventDraft>& draft,
                  const CalendarMath& calendar);
// The when row's summary: the day and times, or the days of an all-day event.
QString summary(const std::optional<EventDraft>& draft, const CalendarMath& calendar);
// The when row's second line: the repeat and the alert, or what to do without them. `custom` is
// a repeat the menu has no choice for.
QString detail(std::optional<RepeatRule> rule, bool custom, std::optional<double> alert, bool allDay,
               bool readOnly);

} // namespace EventFormTimes

} // namespace brindlet
