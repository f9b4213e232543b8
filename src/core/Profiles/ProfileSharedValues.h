#pragma once

#include "core/JSONValue.h"

#include <QMap>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// For each ownable setting the active profile owns, the value the other profiles see.
struct ProfileSharedValues {
    static constexpr qsizetype maximumValues = 60;

    QMap<QString, JSONValue> values;

    JSONValue json() const;
    // Nothing for a value that is not an object of at most maximumValues members; members that
    // name no ownable setting are dropped.
    static std::optional<ProfileSharedValues> fromJson(const JSONValue& value);

    friend bool operator==(const ProfileSharedValues&, const ProfileSharedValues&) = default;
};

QDebug operator<<(QDebug debug, const ProfileSharedValues& values);

} // namespace brindlet
