#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/EventDraft.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace brindlet {

// The event drafts the Calendar column makes, and whether a dragged event may be copied or moved.
namespace EventEditing {

// The draft that edits an event: its own fields and its first alert.
EventDraft draftOf(const CalendarEvent& event);
// A new one-hour event on the day: at 09:00, or on today at the next whole hour (23:00 at the
// latest).
EventDraft newEvent(const QDateTime& day, const QDateTime& now, const QString& calendarID,
                    const CalendarMath& calendar);
// The event moved by the whole days from one day to another, keeping its clock times across
// daylight-saving changes; none when a date cannot be formed.
std::optional<EventDraft> shifted(const CalendarEvent& event, const QDateTime& from, const QDateTime& to,
                                  const CalendarMath& calendar);
// A copy needs a known calendar that allows changes; the day plays no part.
bool canCopy(const CalendarEvent& event, const QList<CalendarInfo>& calendars);
// A move needs an event of the user's own to another day.
bool canMove(const CalendarEvent& event, const QDateTime& from, const QDateTime& to,
             const CalendarMath& calendar);

} // namespace EventEditing

} // namespace brindlet
