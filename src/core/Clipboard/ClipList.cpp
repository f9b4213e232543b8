/*
 * Cleans the names of clip lists and turns lists into JSON and back. A stored name goes through
 * `nameFrom` again when read, so a document changed elsewhere cannot bring in a blank or overlong
 * one.
 */
#include "core/Clipboard/ClipList.h"

#include "core/Clipboard/Clip.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace brindlet {

const QString ClipList::favoritesID = u"favorites"_s;
const ClipList ClipList::favorites{u"favorites"_s, {}};

std::optional<QString> ClipList::nameFrom(const QString& text) {
    QString cleaned = text.trimmed();
    cleaned.replace(u'\n', u' ');
    if (cleaned.isEmpty())
        return std::nullopt;
    return UserCharacters::prefix(cleaned, longestName);
}

JSONValue ClipList::json() const {
    JSONValue::Object object{{u"id"_s, id}};
    // The favourites are written as their identifier alone, since their name is empty.
    if (!isFavorites())
        object.insert(u"name"_s, name);
    return object;
}

std::optional<ClipList> ClipList::fromJson(const JSONValue& json) {
    const auto id = json[u"id"_s].and_then(&JSONValue::stringValue);
    if (!id || id->isEmpty() || !UserCharacters::fits(*id, Clip::idLimit))
        return std::nullopt;
    // Answered before the name is looked at: `json` writes none for the favourites, and the check
    // below would refuse them.
    if (*id == favoritesID)
        return favorites;
    const auto text = json[u"name"_s].and_then(&JSONValue::stringValue);
    const auto cleaned = text ? nameFrom(*text) : std::nullopt;
    if (!cleaned)
        return std::nullopt;
    return ClipList{*id, *cleaned};
}

QDebug operator<<(QDebug debug, const ClipList& list) {
    return debugJSON(debug, "ClipList", list.json());
}

} // namespace brindlet
