#pragma once

#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/ClockTime.h"
#include "core/Calendar/FormMenu.h"
#include "core/Calendar/RepeatRule.h"

#include <functional>
#include <optional>

namespace brindlet {

// What the event form's repeat, alert, early-reminder, calendar and list menus offer.
namespace EventFormMenus {

// The seven rules; a rule the menu has no choice for (none) adds "Custom" and selects it.
FormMenu repeat(std::optional<RepeatRule> selected);
// The chosen rule; none for "Custom" and anything that names no rule.
std::optional<RepeatRule> rule(const QVariant& value);

// The alert offsets for an all-day or a timed event, with a chosen one the list lacks in front.
QList<double> alertOffsets(bool allDay, std::optional<double> selected);
// The early-reminder offsets, likewise.
QList<double> earlyOffsets(std::optional<double> selected);
// "None", a separator and the offsets; `clock` writes the times of all-day titles.
FormMenu offsets(const QList<double>& offsets, std::optional<double> selected, bool allDay,
                 const std::function<QString(ClockTime)>& clock);
std::optional<double> offset(const QVariant& value);

// Calendars grouped by account (headers only for several accounts), accounts and titles in the
// file manager's order; the one with `selected`, else the first calendar.
FormMenu calendars(const QList<CalendarInfo>& calendars, const QString& selected);

} // namespace EventFormMenus

} // namespace brindlet
