/*
 * Makes the drafts for editing, creating and dragging events, and tells whether a drag may copy or
 * move. `shifted` starts from `draftOf` and replaces only the two dates, so the other fields of a
 * dragged event pass through the same copying as an edited one.
 */
#include "core/Calendar/EventEditing.h"

#include "core/Calendar/ClockTime.h"

#include <algorithm>

namespace brindlet::EventEditing {

EventDraft draftOf(const CalendarEvent& event) {
    EventDraft draft;
    draft.title = event.title;
    draft.start = event.start;
    draft.end = event.end;
    draft.isAllDay = event.isAllDay;
    draft.repeatRule = event.repeatRule;
    draft.calendarID = event.calendarID;
    draft.text = ItemText{event.location, event.url, event.notes};
    // The draft has room for one alert; further alerts of the event are not carried over.
    if (!event.alerts.isEmpty())
        draft.alert = event.alerts.first();
    return draft;
}

EventDraft newEvent(const QDateTime& day, const QDateTime& now, const QString& calendarID,
                    const CalendarMath& calendar) {
    // At 14:20 today this gives 15; at 23:30 the sum is 24, which is no hour of the day, so 23 is
    // used.
    const int hour = calendar.isSameDay(day, now) ? std::min(ClockTime::of(now, calendar).hour + 1, 23) : 9;
    EventDraft draft;
    draft.start = ClockTime{hour, 0}.on(day, calendar);
    // A start at 23:00 puts the end on the next day.
    draft.end = draft.start.addSecs(3600);
    draft.repeatRule = RepeatRule::never;
    draft.calendarID = calendarID;
    return draft;
}

std::optional<EventDraft> shifted(const CalendarEvent& event, const QDateTime& from, const QDateTime& to,
                                  const CalendarMath& calendar) {
    // Both moments are taken to the start of their day, so their clock times cannot change the
    // count. Dragging from the 4th to the 6th adds 2 days to start and end alike, even when the
    // event began on the 3rd.
    const qint64 days = calendar.daysBetween(calendar.startOfDay(from), calendar.startOfDay(to));
    const QDateTime start = calendar.addDays(event.start, days);
    const QDateTime end = calendar.addDays(event.end, days);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    EventDraft draft = draftOf(event);
    draft.start = start;
    draft.end = end;
    return draft;
}

bool canCopy(const CalendarEvent& event, const QList<CalendarInfo>& calendars) {
    const auto found = std::find_if(calendars.cbegin(), calendars.cend(), [&event](const CalendarInfo& info) {
        return info.id == event.calendarID;
    });
    // An event whose calendar is not in the list cannot be copied.
    return found != calendars.cend() && found->allowsChanges;
}

bool canMove(const CalendarEvent& event, const QDateTime& from, const QDateTime& to,
             const CalendarMath& calendar) {
    return !event.isReadOnly && !event.isInvitation && !calendar.isSameDay(from, to);
}

} // namespace brindlet::EventEditing
