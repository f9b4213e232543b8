#pragma once

#include "core/Calendar/CallLinks.h"
#include "core/Calendar/RepeatRule.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <optional>

namespace brindlet {

// One occurrence of an event, copied from the store; a series gives one per occurrence.
struct CalendarEvent {
    QString eventID; // the same for every occurrence of a series
    QString calendarID;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    std::optional<QString> location;
    std::optional<QUrl> url;
    std::optional<QString> notes;
    std::optional<RepeatRule> repeatRule; // absent: repeats by a rule no menu choice describes
    bool isRepeating = false;
    bool isReadOnly = false;
    bool isInvitation = false;
    bool isDeclined = false;
    QList<double> alerts; // seconds from the start, negative before it

    // The occurrence id: eventID, "@" and the start in whole seconds since 1970, truncated
    // toward zero.
    QString id() const;
    // The meeting link of the URL, else the location, else the notes.
    std::optional<CallLinks::Link> callLink() const;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

} // namespace brindlet
