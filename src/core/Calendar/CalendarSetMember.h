#pragma once

#include "core/JSONValue.h"

#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// One calendar of a calendar set, remembered by id and also by title and account.
struct CalendarSetMember {
    static constexpr qsizetype maximumTextLength = 255; // user-perceived characters

    QString id;
    QString title;
    QString account;

    // {"id", "title", "account"}, always all three.
    JSONValue json() const;
    // Nothing without an "id" string of 1 to 255 characters; title and account are cut to 255
    // characters, and read as empty when missing or not strings.
    static std::optional<CalendarSetMember> fromJson(const JSONValue& value);

    friend bool operator==(const CalendarSetMember&, const CalendarSetMember&) = default;
};

size_t qHash(const CalendarSetMember& member, size_t seed = 0);

QDebug operator<<(QDebug debug, const CalendarSetMember& member);

} // namespace brindlet
