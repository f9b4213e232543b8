#pragma once

#include "core/Calendar/RepeatRule.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

// One reminder, copied from the store.
struct CalendarReminder {
    QString id;
    QString listID;
    QString title;
    std::optional<QUrl> url;
    std::optional<QString> notes;
    std::optional<QDateTime> due;
    bool hasTime = false; // else due on a day
    bool isCompleted = false;
    std::optional<RepeatRule> repeatRule;
    bool isRepeating = false;
    std::optional<double> earlyAlert; // seconds relative to due, negative before it
    int priority = 0;                 // the store's number, 0 none, else 1–9
    bool isReadOnly = false;

    friend bool operator==(const CalendarReminder&, const CalendarReminder&) = default;
};

} // namespace brindlet
