/*
 * Builds, names, reads and writes profiles. Reading is strict about identity and size: a bad id, a
 * bad name or too many values rejects the whole profile, while other members fall back to a
 * default or lose only their unusable parts. Writing leaves out the scroll key and the owned areas
 * when there are none, and reading accepts their absence.
 */
#include "core/Profiles/Profile.h"
#include "core/Profiles/Profiles.h"
#include "core/Text/UserCharacters.h"
#include "core/Values/SettingValue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHashFunctions>
#include <QUuid>

namespace brindlet {

namespace {

// Spaces and tabs only: a name of line breaks is not blank.
bool isBlank(const QString& text) {
    for (QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    // An empty text counts as blank too.
    return true;
}

} // namespace

QString Profile::newID() {
    // Without WithoutBraces the first of the eight characters would be a brace.
    return QStringLiteral("pr-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

QSet<QString> Profile::ownSettings() const {
    QSet<QString> names;
    for (ProfileArea area : own)
        names.unite(settings(area));
    return names;
}

QString Profile::displayName() const {
    // Both must match: once renamed, the standard profile shows its own name, and so does another
    // profile that happens to carry the standard one.
    if (id == Profiles::defaultID && name == Profiles::standardDefaultName) {
        //: The name of the standard profile until the user gives it another name
        return QCoreApplication::translate("Profile", "Default");
    }
    return name;
}

QString Profile::initials() const {
    QStringList words;
    QString word;
    for (QChar c : displayName()) {
        if (c.isSpace() || c == u'-' || c == u'_') {
            // The test keeps runs of separators from adding empty words: "work - home lab" gives
            // three words and the initials "WH".
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString result;
    for (const QString& w : words.first(std::min<qsizetype>(words.size(), 2)))
        result += UserCharacters::prefix(w, 1).toUpper();
    return result;
}

JSONValue Profile::json() const {
    JSONValue::Object object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("name"), JSONValue(name)},
        {QStringLiteral("screens"), screens.json()},
        {QStringLiteral("cycles"), JSONValue(cycles)},
        {QStringLiteral("values"), JSONValue(JSONValue::Object(values))},
    };
    if (scrollKey)
        object.insert(QStringLiteral("scrollKey"), JSONValue(rawValue(*scrollKey)));
    if (!own.isEmpty()) {
        JSONValue::Array areas;
        // Walks the declared cases and not the set, whose order is not fixed, so equal profiles
        // write their areas in the same order.
        for (ProfileArea area : allCases<ProfileArea>()) {
            if (own.contains(area))
                areas.append(JSONValue(rawValue(area)));
        }
        object.insert(QStringLiteral("own"), JSONValue(std::move(areas)));
    }
    return object;
}

std::optional<Profile> Profile::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    // A missing member becomes a default JSONValue, so each read below can ask for its type
    // without a separate check.
    auto member = [&](const char* name) { return value[QString::fromLatin1(name)].value_or(JSONValue()); };

    Profile profile;
    const auto id = member("id").stringValue();
    if (!id || id->isEmpty() || !UserCharacters::fits(*id, maximumIDLength))
        return std::nullopt;
    profile.id = *id;
    const auto name = member("name").stringValue();
    if (!name || isBlank(*name) || !UserCharacters::fits(*name, maximumNameLength))
        return std::nullopt;
    profile.name = *name;

    profile.screens = ScreenRule::fromJson(member("screens")).value_or(ScreenRule::any());
    profile.cycles = member("cycles").boolValue().value_or(true);

    if (const auto values = member("values").objectValue()) {
        // Counts the members before filtering, so 61 of them reject the profile even when few name
        // an ownable setting.
        if (values->size() > maximumValues)
            return std::nullopt;
        const QSet<QString> ownable = Profiles::ownableSettings();
        for (auto it = values->cbegin(); it != values->cend(); ++it) {
            // Names that are not ownable are dropped without failing the profile.
            if (ownable.contains(it.key()))
                profile.values.insert(it.key(), *it);
        }
    }

    if (const auto key = member("scrollKey").stringValue())
        profile.scrollKey = enumFromRawValue<EdgeModifier>(*key);

    if (const auto areas = member("own").arrayValue()) {
        for (const JSONValue& element : *areas) {
            const auto text = element.stringValue();
            // Elements that are no text or name no known area are skipped; duplicates merge in the
            // set.
            if (const auto area = text ? enumFromRawValue<ProfileArea>(*text) : std::nullopt)
                profile.own.insert(*area);
        }
    }
    return profile;
}

std::optional<QList<Profile>> Profile::listFromJson(const JSONValue& value) {
    return readableElements<Profile>(value, "profile");
}

size_t qHash(const Profile& profile, size_t seed) {
    // Equal profiles have equal ids, so this agrees with operator==, which compares all fields.
    // Changing anything but the id keeps the hash.
    return qHash(profile.id, seed);
}

QDebug operator<<(QDebug debug, const Profile& profile) {
    return debugJSON(debug, "Profile", profile.json());
}

} // namespace brindlet
