#pragma once

#include "core/JSONValue.h"

#include <QMap>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// The user's shortcut choices ("shortcuts.keys"): definition id -> the key's text form. An empty
// text is "no key"; an absent id means the standard key applies.
struct ShortcutOverrides {
    static constexpr qsizetype maximumEntries = 500;
    static constexpr qsizetype maximumIDLength = 128; // user-perceived characters

    QMap<QString, QString> keys;

    ShortcutOverrides() = default;
    explicit ShortcutOverrides(QMap<QString, QString> keys) : keys(std::move(keys)) {}

    // One string member per entry, the text exactly as held.
    JSONValue json() const;
    // Nothing unless an object of at most maximumEntries members. A member with an over-long name or
    // a value that is no text is dropped; a text that does not parse becomes "no key", so the
    // standard key does not come back; a text that parses is kept as written.
    static std::optional<ShortcutOverrides> fromJson(const JSONValue& value);

    friend bool operator==(const ShortcutOverrides&, const ShortcutOverrides&) = default;
};

QDebug operator<<(QDebug debug, const ShortcutOverrides& overrides);

} // namespace brindlet
