#pragma once

#include "core/Calendar/CalendarMath.h"

#include <QDateTime>

namespace brindlet {

// The start and end of the event being edited.
struct EventFormState {
    QDateTime start;
    QDateTime end;

    // A negative duration, or one that is no number, counts as 0.
    static EventFormState withDuration(const QDateTime& start, double seconds);
    // Seconds from start to end, never below 0.
    double duration() const;
    // Where the end day goes when the start moves to another day: the event keeps its length
    // in days.
    QDateTime endDay(const QDateTime& newStart, const CalendarMath& calendar) const;

    friend bool operator==(const EventFormState&, const EventFormState&) = default;
};

} // namespace brindlet
