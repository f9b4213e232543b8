#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

// The repeat choices of events and reminders, in menu order.
enum class RepeatRule { never, daily, weekdays, weekly, biweekly, monthly, yearly };

namespace RepeatRules {
QList<RepeatRule> all();
QString rawValue(RepeatRule rule);
// Exactly the seven lower-case raw values.
std::optional<RepeatRule> fromRaw(const QString& raw);
QString title(RepeatRule rule);
} // namespace RepeatRules

} // namespace brindlet
