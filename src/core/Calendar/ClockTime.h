#pragma once

#include "core/Calendar/CalendarMath.h"

#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

namespace brindlet {

// A time of day as typed into the event form ("9:30", "930", "9p", "noon", "10u30"...).
struct ClockTime {
    int hour = 0;
    int minute = 0;

    static std::optional<ClockTime> parse(const QString& text);
    static ClockTime of(const QDateTime& moment, const CalendarMath& calendar);

    int minutes() const { return hour * 60 + minute; }
    // This time on the day of `day`; the day itself when the calendar has no such time.
    QDateTime on(const QDateTime& day, const CalendarMath& calendar) const;
    // "45 min", "2 h", "1 h 30 min"; negative counts as 0.
    static QString durationText(int minutes);

    friend bool operator==(const ClockTime&, const ClockTime&) = default;
    friend auto operator<=>(const ClockTime& a, const ClockTime& b) { return a.minutes() <=> b.minutes(); }
};

} // namespace brindlet
