/*
 * Maps the four priorities to and from numbers and gives their titles. fromStoreNumber folds any
 * number into a priority, while fromRaw takes only the enum's own values. Each priority's own
 * number folds back to that same priority.
 */
#include "core/Calendar/ReminderPriority.h"

#include <QCoreApplication>

namespace brindlet::ReminderPriorities {

// Runs from least to most urgent, which is not numeric order. fromRaw searches this list, so a new
// priority has to be added here too.
QList<ReminderPriority> all() {
    return {ReminderPriority::none, ReminderPriority::low, ReminderPriority::medium, ReminderPriority::high};
}

// The scale runs backwards, as in iCalendar, with 1 the most urgent. Negative numbers and those
// above 9 end up as none, like 0.
ReminderPriority fromStoreNumber(int number) {
    if (number >= 1 && number <= 4)
        return ReminderPriority::high;
    if (number == 5)
        return ReminderPriority::medium;
    if (number >= 6 && number <= 9)
        return ReminderPriority::low;
    return ReminderPriority::none;
}

std::optional<ReminderPriority> fromRaw(int raw) {
    for (ReminderPriority priority : all())
        if (rawValue(priority) == raw)
            return priority;
    return std::nullopt;
}

int rawValue(ReminderPriority priority) {
    return static_cast<int>(priority);
}

QString title(ReminderPriority priority) {
    switch (priority) {
    case ReminderPriority::none:
        //: Reminder priority: none
        return QCoreApplication::translate("ReminderPriority", "None");
    case ReminderPriority::low:
        //: Reminder priority
        return QCoreApplication::translate("ReminderPriority", "Low");
    case ReminderPriority::medium:
        //: Reminder priority
        return QCoreApplication::translate("ReminderPriority", "Medium");
    case ReminderPriority::high:
        //: Reminder priority
        return QCoreApplication::translate("ReminderPriority", "High");
    }
    // Reached only by a value cast from a number that is not in the enum.
    return {};
}

} // namespace brindlet::ReminderPriorities
