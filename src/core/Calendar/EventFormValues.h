#pragma once

#include "core/Calendar/RepeatRule.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brindlet {

// What the event form's controls hold, read as plain values: the form turns them into a draft
// and keeps its times in step through EventFormTimes.
struct EventFormValues {
    QString title;
    bool isAllDay = false;
    QDateTime startDay; // the day buttons' dates
    QDateTime endDay;
    QString startTime; // the time boxes' texts as typed
    QString endTime;
    std::optional<RepeatRule> repeatRule;
    std::optional<double> alert;
    std::optional<QString> calendarID; // the calendar menu's choice
    QString place;
    QString notes;
    // Seconds the end keeps after the start when a start time is typed; never below 0.
    double length = 0;

    friend bool operator==(const EventFormValues&, const EventFormValues&) = default;
};

} // namespace brindlet
