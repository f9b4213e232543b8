#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

// A reminder's priority; the value is the store's priority number.
enum class ReminderPriority { none = 0, low = 9, medium = 5, high = 1 };

namespace ReminderPriorities {
QList<ReminderPriority> all();
// Any store number: 1–4 high, 5 medium, 6–9 low, anything else none.
ReminderPriority fromStoreNumber(int number);
// Exactly 0, 1, 5 and 9.
std::optional<ReminderPriority> fromRaw(int raw);
int rawValue(ReminderPriority priority);
QString title(ReminderPriority priority);
} // namespace ReminderPriorities

} // namespace brindlet
