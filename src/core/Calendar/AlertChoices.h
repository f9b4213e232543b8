#pragma once

#include "core/Calendar/ClockTime.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// The alert offsets the menus offer (seconds from the start, negative before it) and the menu
// title of any offset.
namespace AlertChoices {

const QList<double>& timed();
const QList<double>& allDay();
const QList<double>& early();

// `clock` writes a clock time for the all-day titles that name one.
QString title(std::optional<double> offset, bool allDay, const std::function<QString(ClockTime)>& clock);

} // namespace AlertChoices

} // namespace brindlet
