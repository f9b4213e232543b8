#pragma once

#include <QString>
#include <expected>

namespace brindlet {

// What a calendar store refused, already in the user's language and shown unchanged.
struct CalendarError {
    QString description;

    friend bool operator==(const CalendarError&, const CalendarError&) = default;
};

inline QString description(const CalendarError& error) {
    return error.description;
}

// The answer of every write to a calendar store.
using CalendarResult = std::expected<void, CalendarError>;

} // namespace brindlet
