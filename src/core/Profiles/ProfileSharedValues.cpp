/*
 * Converts the shared values to and from a plain JSON object of setting names, filtering on the
 * way in only.
 */
#include "core/Profiles/ProfileSharedValues.h"
#include "core/Profiles/Profiles.h"

#include <QDebug>

namespace brindlet {

JSONValue ProfileSharedValues::json() const {
    return JSONValue::Object(values);
}

std::optional<ProfileSharedValues> ProfileSharedValues::fromJson(const JSONValue& value) {
    const auto object = value.objectValue();
    // The limit applies before unknown names are dropped, so 61 members fail even if only a few
    // are ownable.
    if (!object || object->size() > maximumValues)
        return std::nullopt;
    const QSet<QString> ownable = Profiles::ownableSettings();
    ProfileSharedValues result;
    for (auto it = object->cbegin(); it != object->cend(); ++it) {
        if (ownable.contains(it.key()))
            result.values.insert(it.key(), *it);
    }
    return result;
}

QDebug operator<<(QDebug debug, const ProfileSharedValues& values) {
    return debugJSON(debug, "ProfileSharedValues", values.json());
}

} // namespace brindlet
