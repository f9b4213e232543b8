/*
 * Converts between an event's two moments and its length, in seconds or in days.
 */
#include "core/Calendar/EventFormState.h"

#include <cmath>

namespace brindlet {

EventFormState EventFormState::withDuration(const QDateTime& start, double seconds) {
    // NaN and infinity fail the first test and count as 0.
    const double kept = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return {start, start.addMSecs(static_cast<qint64>(std::llround(kept * 1000)))};
}

double EventFormState::duration() const {
    return std::max(0.0, static_cast<double>(start.msecsTo(end)) / 1000.0);
}

QDateTime EventFormState::endDay(const QDateTime& newStart, const CalendarMath& calendar) const {
    // An end before the start counts as 0 days, so the new end day is the new start day.
    const qint64 days = std::max<qint64>(0, calendar.daysBetween(start, end));
    return calendar.addDays(newStart, days);
}

} // namespace brindlet
