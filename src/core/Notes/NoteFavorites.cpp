/*
 * Reads and writes the favourite note names as one key of a JSON object and edits the list in
 * memory. Reading splits the object into that list and the remaining keys; data() starts from the
 * remaining keys and puts the list back in. The order of the names carries meaning, so the editing
 * methods keep it except where they are asked to change it.
 */
#include "core/Notes/NoteFavorites.h"

#include "core/Notes/NoteText.h"

namespace brindlet {

namespace {

const QString favoritesKey = QStringLiteral("favorites");

// Elements that are not strings, not note file names or already listed are skipped: "a.md", 3,
// "a.md", "b.png" gives only a.md.
QStringList namesIn(const JSONValue::Object& object) {
    QStringList names;
    const auto list = object.value(favoritesKey).arrayValue();
    if (!list)
        return names;
    for (const JSONValue& element : *list) {
        const auto name = element.stringValue();
        if (name && NoteText::isNoteFile(*name) && !names.contains(*name))
            names.append(*name);
    }
    return names;
}

std::optional<JSONValue::Object> objectIn(const QByteArray& data) {
    const auto decoded = JSONValue::decode(data);
    if (!decoded)
        return std::nullopt;
    return decoded->objectValue();
}

} // namespace

NoteFavorites NoteFavorites::fromData(const QByteArray& data) {
    NoteFavorites favorites;
    if (auto object = objectIn(data)) {
        favorites.names = namesIn(*object);
        // Taken out only after the names are read. Left in, it would make isEmpty() false for a
        // file whose list is empty.
        object->remove(favoritesKey);
        favorites.otherKeys = *object;
    }
    return favorites;
}

// Needs the matching format value, and leaves otherKeys empty so that data() does not carry the
// old layout's keys over.
NoteFavorites NoteFavorites::fromEarlierData(const QByteArray& data) {
    NoteFavorites favorites;
    const auto object = objectIn(data);
    if (object && object->value(QStringLiteral("format")).stringValue() ==
                      QStringLiteral("app.brindlet.note-favorites"))
        favorites.names = namesIn(*object);
    return favorites;
}

QByteArray NoteFavorites::data() const {
    JSONValue::Object object = otherKeys;
    JSONValue::Array list;
    for (const QString& name : names)
        list.append(JSONValue(name));
    object.insert(favoritesKey, JSONValue(list));
    return JSONValue(object).encoded(JSONValue::Layout::Pretty).value_or(QByteArray());
}

void NoteFavorites::toggle(const QString& name) {
    if (!names.removeOne(name))
        names.append(name);
}

void NoteFavorites::rename(const QString& from, const QString& to) {
    if (const qsizetype index = names.indexOf(from); index >= 0)
        names[index] = to;
}

// With names a, b, c, the given order c, x, c, a results in c, a, b: x is no favourite, the second
// c is a repeat, and b was not mentioned.
void NoteFavorites::order(const QStringList& given) {
    QStringList ordered;
    for (const QString& name : given)
        if (names.contains(name) && !ordered.contains(name))
            ordered.append(name);
    for (const QString& name : std::as_const(names))
        if (!ordered.contains(name))
            ordered.append(name);
    names = ordered;
}

} // namespace brindlet
