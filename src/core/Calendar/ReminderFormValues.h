#pragma once

#include "core/Calendar/ReminderPriority.h"
#include "core/Calendar/RepeatRule.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brindlet {

// What the reminder side of the form holds, read as plain values.
struct ReminderFormValues {
    QString title;
    QString notes;
    std::optional<QString> listID; // the list menu's choice
    bool hasDate = false;
    bool hasTime = false; // only with a date
    QDateTime day;        // the day button's date
    QString time;         // the time box's text as typed
    std::optional<RepeatRule> repeatRule;
    std::optional<double> earlyAlert;
    ReminderPriority priority = ReminderPriority::none;

    friend bool operator==(const ReminderFormValues&, const ReminderFormValues&) = default;
};

} // namespace brindlet
