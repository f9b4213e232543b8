/*
 * Turns the user's shortcut choices into a JSON object and back. Reading refuses a value of the
 * wrong shape or size whole, but a bad member costs only itself.
 */
#include "core/Settings/ShortcutOverrides.h"

#include "core/Settings/ShortcutKey.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>

namespace brindlet {

JSONValue ShortcutOverrides::json() const {
    JSONValue::Object object;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

std::optional<ShortcutOverrides> ShortcutOverrides::fromJson(const JSONValue& value) {
    const auto object = value.objectValue();
    if (!object || object->size() > maximumEntries)
        return std::nullopt;
    ShortcutOverrides result;
    for (auto it = object->cbegin(); it != object->cend(); ++it) {
        const auto text = it.value().stringValue();
        if (!text || !UserCharacters::fits(it.key(), maximumIDLength))
            continue;
        // Parsing is only a test here, and the original text is kept: "Shift+Command+V" stays as
        // written, while "foo+v" becomes an empty text that still overrides the standard key.
        result.keys.insert(it.key(), text->isEmpty() || ShortcutKey::fromString(*text) ? *text : QString());
    }
    return result;
}

QDebug operator<<(QDebug debug, const ShortcutOverrides& overrides) {
    return debugJSON(debug, "ShortcutOverrides", overrides.json());
}

} // namespace brindlet
