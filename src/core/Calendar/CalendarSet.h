#pragma once

#include "core/Calendar/CalendarSetMember.h"
#include "core/JSONValue.h"

#include <QList>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// A named tab of the Calendar column showing a chosen group of calendars.
struct CalendarSet {
    QString id; // never "default"
    QString name;
    QList<CalendarSetMember> calendars;
    std::optional<CalendarSetMember> newEvents; // the calendar that takes new events

    // {"id", "name", "calendars", "newEvents" (only when set)}.
    JSONValue json() const;
    static std::optional<CalendarSet> fromJson(const JSONValue& value);

    // "calendar.sets" read element by element: an unreadable set is skipped and logged, the rest
    // kept. Nothing for a value that is not an array of at most 10000 elements.
    static std::optional<QList<CalendarSet>> listFromJson(const JSONValue& value);

    friend bool operator==(const CalendarSet&, const CalendarSet&) = default;
};

size_t qHash(const CalendarSet& set, size_t seed = 0);

QDebug operator<<(QDebug debug, const CalendarSet& set);

} // namespace brindlet
