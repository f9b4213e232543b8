#pragma once

#include "core/Calendar/ItemText.h"
#include "core/Calendar/RepeatRule.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brindlet {

// A reminder as the form hands it over for saving.
struct ReminderDraft {
    QString title;
    ItemText text;
    QString listID;
    std::optional<QDateTime> due;
    bool hasTime = false;
    std::optional<RepeatRule> repeatRule;
    std::optional<double> earlyAlert;
    int priority = 0;

    friend bool operator==(const ReminderDraft&, const ReminderDraft&) = default;
};

} // namespace brindlet
