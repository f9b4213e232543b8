#pragma once

#include "core/Calendar/ItemText.h"
#include "core/Calendar/RepeatRule.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brindlet {

// An event as the form hands it over for saving.
struct EventDraft {
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    std::optional<RepeatRule> repeatRule;
    QString calendarID;
    ItemText text;
    std::optional<double> alert; // seconds from the start

    friend bool operator==(const EventDraft&, const EventDraft&) = default;
};

} // namespace brindlet
