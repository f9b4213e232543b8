#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// The access granted to events or to reminders. Only fullAccess reads anything.
enum class CalendarAccess { notDetermined, denied, restricted, writeOnly, fullAccess };

namespace CalendarAccesses {
QString rawValue(CalendarAccess access);
// Exactly the five case names.
std::optional<CalendarAccess> fromRaw(const QString& raw);
} // namespace CalendarAccesses

} // namespace brindlet
