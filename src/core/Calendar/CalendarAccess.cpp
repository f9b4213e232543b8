/*
 * Turns access levels into names and back through one table.
 */
#include "core/Calendar/CalendarAccess.h"

#include <array>

namespace brindlet::CalendarAccesses {

namespace {
// Indexed by the enum's numeric value, so the order must match the enumerators of CalendarAccess
// or both directions give wrong answers.
constexpr std::array names{"notDetermined", "denied", "restricted", "writeOnly", "fullAccess"};
} // namespace

QString rawValue(CalendarAccess access) {
    return QString::fromLatin1(names.at(static_cast<size_t>(access)));
}

std::optional<CalendarAccess> fromRaw(const QString& raw) {
    for (size_t index = 0; index < names.size(); ++index)
        if (raw == QLatin1String(names[index]))
            return static_cast<CalendarAccess>(index);
    return std::nullopt;
}

} // namespace brindlet::CalendarAccesses
