#pragma once

#include "core/JSONValue.h"
#include "core/Profiles/EdgeModifier.h"
#include "core/Profiles/ProfileArea.h"
#include "core/Profiles/ScreenRule.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// A named arrangement of the panel that may also own the settings of whole areas.
struct Profile {
    static constexpr qsizetype maximumIDLength = 64;   // user-perceived characters
    static constexpr qsizetype maximumNameLength = 60; // user-perceived characters
    static constexpr qsizetype maximumValues = 60;

    QString id; // "default" or "pr-" and eight lower-case hexadecimal characters
    QString name;
    ScreenRule screens;
    bool cycles = true;
    // Setting name to value; null records that the setting had no stored value.
    QMap<QString, JSONValue> values;
    std::optional<EdgeModifier> scrollKey;
    QSet<ProfileArea> own;

    // "pr-" and the first eight characters of a new UUID, lower case.
    static QString newID();

    // The settings of every owned area (not the arrangement settings).
    QSet<QString> ownSettings() const;
    // The standard profile under its standard name shows the localized "Default".
    QString displayName() const;
    // The badge letters: the upper-cased first characters of the first two words, or "?".
    QString initials() const;

    JSONValue json() const;
    static std::optional<Profile> fromJson(const JSONValue& value);

    // "profiles.list" read element by element: an unreadable profile is skipped and logged, the
    // rest kept. Nothing for a value that is not an array of at most 10000 elements.
    static std::optional<QList<Profile>> listFromJson(const JSONValue& value);

    friend bool operator==(const Profile&, const Profile&) = default;
};

// By id alone.
size_t qHash(const Profile& profile, size_t seed = 0);

QDebug operator<<(QDebug debug, const Profile& profile);

} // namespace brindlet
