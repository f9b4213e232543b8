/*
 * Turns a settings document into an export file and back, and works out which settings remain
 * after an import or a reset. Going out, encode() filters the names and converts each value;
 * coming in, decodeFile() reads the bytes and decode() checks the header, converts back and calls
 * restoreStandardValues() to rebuild the nulls lost on the way. importing() then lays the result
 * over the current settings through applying(), and only afterwards corrects single entries in
 * favour of this computer. The functions keep no changing state and work on documents passed in,
 * so saving the result is left to the caller.
 */
#include "core/Settings/SettingsExport.h"

#include "core/Files/FolderLocation.h"
#include "core/Log.h"
#include "core/Profiles/Profile.h"
#include "core/Settings/Setting.h"
#include "core/Storage/RegularFile.h"

#include <cmath>

namespace brindlet {

namespace {

// While the active profile owns a setting, sharedLocation() looks for the common value under
// "profiles.shared" and not in the setting's own entry. Code that wants a value independent of the
// active profile has to make the same choice.
const QString profilesListName = QStringLiteral("profiles.list");
const QString profilesActiveName = QStringLiteral("profiles.active");
const QString profilesSharedName = QStringLiteral("profiles.shared");
const QString valuesMember = QStringLiteral("values");

// Whole numbers below this magnitude are written as integers, everything else as reals.
constexpr double integerLimit = 1e15;

// A name stored with null gives a JSONValue holding null, while a missing name gives nothing.
// Callers depend on the difference, because null is a stored choice.
std::optional<JSONValue> entry(const SettingsDocument::Values& values, const QString& name) {
    const auto found = values.constFind(name);
    return found == values.cend() ? std::nullopt : std::optional<JSONValue>(*found);
}

// Passing nothing removes the name, so put(result, name, entry(current, name)) makes the result
// match the current settings even where they have no entry.
void put(SettingsDocument::Values& values, const QString& name, const std::optional<JSONValue>& value) {
    if (value)
        values.insert(name, *value);
    else
        values.remove(name);
}

// False both for the standard folder and for a value that does not read as a location, so callers
// cannot tell the two apart here.
bool isCustomLocation(const JSONValue& value) {
    const std::optional<FolderLocation> location = FolderLocation::fromJson(value);
    return location && !location->isStandard();
}

// The folder of a custom location that `resolves` accepts.
bool isUsableLocation(const JSONValue& value, const SettingsExport::Resolves& resolves) {
    // A location without a folder reference is not usable, and `resolves` is not asked about it.
    const std::optional<FolderLocation> location = FolderLocation::fromJson(value);
    return location && location->reference && resolves(*location->reference);
}

// Falls back to "default" when the entry is missing or is not a string.
QString activeProfileID(const SettingsDocument::Values& values) {
    return entry(values, profilesActiveName)
        .value_or(JSONValue())
        .stringValue()
        .value_or(QStringLiteral("default"));
}

// The elements of "profiles.list" that read as profiles, in order.
QList<Profile> readableProfiles(const SettingsDocument::Values& values) {
    // Unreadable elements are skipped, so an index in this list need not match the index in the
    // stored array. Code that writes the list back walks the stored array instead.
    QList<Profile> profiles;
    const auto list = entry(values, profilesListName).value_or(JSONValue()).arrayValue();
    if (!list)
        return profiles;
    for (const JSONValue& element : *list) {
        if (std::optional<Profile> profile = Profile::fromJson(element))
            profiles.append(std::move(*profile));
    }
    return profiles;
}

// The first readable profile with the active ID wins if an ID is repeated. Gives nothing when the
// ID belongs to no readable profile, and callers then treat the settings as owned by no profile.
std::optional<Profile> activeProfile(const SettingsDocument::Values& values) {
    const QString active = activeProfileID(values);
    for (const Profile& profile : readableProfiles(values)) {
        if (profile.id == active)
            return profile;
    }
    return std::nullopt;
}

// Every value the setting has in the document, in this order: its own entry, the shared value of
// a profile-owned setting, then each profile's own value.
QList<JSONValue> everyValue(const SettingsDocument::Values& values, const QString& name) {
    QList<JSONValue> found;
    if (const std::optional<JSONValue> top = entry(values, name))
        found.append(*top);
    if (const std::optional<JSONValue> shared = entry(values, profilesSharedName).value_or(JSONValue())[name])
        found.append(*shared);
    // Walks the stored elements, not readableProfiles(), so the values of an element that does not
    // read as a profile are found as well.
    const auto list = entry(values, profilesListName).value_or(JSONValue()).arrayValue();
    for (const JSONValue& element : list.value_or(JSONValue::Array())) {
        const std::optional<JSONValue> own = element[valuesMember];
        if (const std::optional<JSONValue> value = own ? (*own)[name] : std::nullopt)
            found.append(*value);
    }
    return found;
}

// Adds null for every owned setting that the object lacks.
JSONValue::Object withNulls(JSONValue::Object object, const QSet<QString>& owned) {
    // Values already present stay as they are: {"a": 1} with the owned names "a" and "b" becomes
    // {"a": 1, "b": null}.
    for (const QString& name : owned) {
        if (!object.contains(name))
            object.insert(name, JSONValue());
    }
    return object;
}

} // namespace

// isExported() consults this set, so a name added here is at once left out by encode() and
// decode() and kept from the current settings by applying().
const QSet<QString>& SettingsExport::localOnly() {
    static const QSet<QString> names{
        Setting::welcomeShown().name(),
        Setting::notesSampleCreated().name(),
        Setting::clipboardSampleCreated().name(),
        Setting::notesSampleWritten().name(),
        Setting::clipboardSampleLanguage().name(),
        Setting::clipboardAccessCardDismissed().name(),
        Setting::loginQuestionAsked().name(),
        Setting::loginBarDismissed().name(),
    };
    return names;
}

const QStringList& SettingsExport::locations() {
    static const QStringList names{Setting::shelfLocation().name(), Setting::notesLocation().name()};
    return names;
}

bool SettingsExport::isExported(const QString& name) {
    if (localOnly().contains(name))
        return false;
    // The match is case-sensitive and on the start of the name. "debug.x" is refused but
    // "debugger" passes because of the dot; "NS" and "Apple" have no dot, so any name that merely
    // begins with them is refused.
    for (const char* prefix : {"NS", "Apple", "com.apple.", "debug.", "test."}) {
        if (name.startsWith(QLatin1String(prefix)))
            return false;
    }
    return true;
}

// Null has no counterpart and gives nothing. Inside a container only the null itself is dropped,
// so [1, null, 2] becomes [1, 2] and later elements move up; an object loses the whole member.
// restoreStandardValues() repairs this for profile-owned settings only.
std::optional<PropertyList> SettingsExport::propertyListObject(const JSONValue& value) {
    switch (value.type()) {
    case JSONValue::Type::Null:
        return std::nullopt;
    case JSONValue::Type::Bool:
        return PropertyList(*value.boolValue());
    case JSONValue::Type::Number: {
        // 3.0 is written as the integer 3, while 2.5 stays a real. So does 1e15, since the limit
        // itself is excluded.
        const double number = *value.doubleValue();
        // Checked before the conversion, which is defined only within range.
        if (std::isfinite(number) && std::fabs(number) < integerLimit && number == std::trunc(number))
            return PropertyList(qint64(number));
        return PropertyList(number);
    }
    case JSONValue::Type::String:
        return PropertyList(*value.stringValue());
    case JSONValue::Type::Array: {
        PropertyList::Array elements;
        const JSONValue::Array array = *value.arrayValue();
        for (const JSONValue& element : array) {
            if (std::optional<PropertyList> object = propertyListObject(element))
                elements.append(std::move(*object));
        }
        return PropertyList(std::move(elements));
    }
    case JSONValue::Type::Object: {
        PropertyList::Dictionary members;
        // Both iterators below must come from the same object, hence one named copy and not a call
        // to objectValue() for each.
        const JSONValue::Object object = *value.objectValue();
        for (auto it = object.cbegin(); it != object.cend(); ++it) {
            if (std::optional<PropertyList> member = propertyListObject(it.value()))
                members.insert(it.key(), std::move(*member));
        }
        return PropertyList(std::move(members));
    }
    }
    return std::nullopt;
}

// Not an exact inverse of propertyListObject(): a date comes back as a string, and a value without
// a JSON form is left out of its container without failing the rest.
std::optional<JSONValue> SettingsExport::jsonValue(const PropertyList& object) {
    switch (object.type()) {
    case PropertyList::Type::Boolean:
        return JSONValue(object.boolValue());
    case PropertyList::Type::Integer:
        // Numbers pass through double, so integers beyond 2^53 may be rounded: 9007199254740993
        // becomes 9007199254740992.
        return JSONValue(double(object.integerValue()));
    case PropertyList::Type::Real: {
        // JSON has no NaN or infinity; such a number would also make the settings unwritable.
        const double number = object.realValue();
        if (!std::isfinite(number))
            return std::nullopt;
        return JSONValue(number);
    }
    case PropertyList::Type::String:
        return JSONValue(object.stringValue());
    case PropertyList::Type::Date: {
        // Converted to UTC first, because the text below ends in a literal "Z": 14:00 at two hours
        // ahead of UTC is written as 12:00:00Z. The year is tested after the conversion, which can
        // carry a moment near the end of 9999 into a five-digit year.
        const QDateTime moment = object.dateValue().toUTC();
        if (!moment.isValid() || moment.date().year() < 1 || moment.date().year() > 9999)
            return std::nullopt;
        return JSONValue(moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    }
    case PropertyList::Type::Array: {
        JSONValue::Array elements;
        for (const PropertyList& element : object.arrayValue()) {
            if (std::optional<JSONValue> value = jsonValue(element))
                elements.append(std::move(*value));
        }
        return JSONValue(std::move(elements));
    }
    case PropertyList::Type::Dictionary: {
        JSONValue::Object members;
        const PropertyList::Dictionary dictionary = object.dictionaryValue();
        for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
            if (std::optional<JSONValue> value = jsonValue(it.value()))
                members.insert(it.key(), std::move(*value));
        }
        return JSONValue(std::move(members));
    }
    // Binary data and unknown kinds have no JSON form, so they are dropped like a number that is
    // not finite.
    case PropertyList::Type::Data:
    case PropertyList::Type::Other:
        break;
    }
    return std::nullopt;
}

// A value that cannot be converted is left out without an error; the only failure reported is that
// of writing the XML.
std::expected<QByteArray, PropertyList::WriteError> SettingsExport::encode(const SettingsDocument& document,
                                                                           const QDateTime& exported) {
    PropertyList::Dictionary settings;
    for (auto it = document.values.cbegin(); it != document.values.cend(); ++it) {
        if (!isExported(it.key()))
            continue;
        if (std::optional<PropertyList> object = propertyListObject(it.value()))
            settings.insert(it.key(), std::move(*object));
    }
    // decode() relies on "app", "format" and "settings" from this dictionary. It does not look at
    // "exported".
    const PropertyList root(PropertyList::Dictionary{
        {QStringLiteral("app"), PropertyList(QString::fromLatin1(app))},
        {QStringLiteral("format"), PropertyList(format)},
        {QStringLiteral("exported"), PropertyList(exported)},
        {QStringLiteral("settings"), PropertyList(std::move(settings))},
    });
    return root.xml();
}

std::expected<SettingsDocument, SettingsExport::DecodeError> SettingsExport::decode(const QByteArray& bytes) {
    // A file of exactly 4 * 1024 * 1024 = 4194304 bytes is still accepted; one byte more is not.
    if (bytes.size() > maximumSize)
        return std::unexpected(DecodeError::TooLarge);
    const std::expected<PropertyList, PropertyList::ReadError> list = PropertyList::read(bytes, maximumSize);
    if (!list || list->type() != PropertyList::Type::Dictionary)
        return std::unexpected(DecodeError::NotAPropertyList);
    const PropertyList::Dictionary root = list->dictionaryValue();

    // Tested before the format number, so a property list of another program is reported as
    // NotOurs and not as a newer format, whatever number it carries.
    const PropertyList appMember = root.value(QStringLiteral("app"));
    if (appMember.type() != PropertyList::Type::String || appMember.stringValue() != QLatin1String(app))
        return std::unexpected(DecodeError::NotOurs);

    // The number is compared as it is; only a finite one is a format at all.
    const PropertyList formatMember = root.value(QStringLiteral("format"));
    if (formatMember.type() == PropertyList::Type::Integer) {
        // Only a greater number is refused; the current format and anything below it are read in
        // the same way.
        if (formatMember.integerValue() > format)
            return std::unexpected(DecodeError::NewerFormat);
    } else if (formatMember.type() == PropertyList::Type::Real) {
        const double number = formatMember.realValue();
        if (!std::isfinite(number))
            return std::unexpected(DecodeError::NotOurs);
        // The fraction is ignored: with format 1, 1.9 is accepted and 2.0 is newer. Comparing as
        // doubles avoids converting a huge real to an integer, which would be undefined.
        if (std::trunc(number) > double(format))
            return std::unexpected(DecodeError::NewerFormat);
    } else {
        return std::unexpected(DecodeError::NotOurs);
    }

    SettingsDocument::Values values;
    const PropertyList::Dictionary settings = root.value(QStringLiteral("settings")).dictionaryValue();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // The file may hold any names, so the filter of encode() is applied again on the way in.
        if (!isExported(it.key()))
            continue;
        if (std::optional<JSONValue> value = jsonValue(it.value()))
            values.insert(it.key(), std::move(*value));
    }
    // Has to follow the loop, since it needs the profile list, the active ID and the shared values
    // together.
    restoreStandardValues(values);
    return SettingsDocument(std::move(values));
}

std::expected<SettingsDocument, SettingsExport::DecodeError> SettingsExport::decodeFile(const QString& path) {
    const std::expected<QByteArray, RegularFile::Failure> bytes = RegularFile::read(path, maximumSize);
    if (bytes)
        return decode(*bytes);
    // DecodeError has no case for a file that cannot be opened or is not regular. Both end as
    // NotAPropertyList, and only the log tells them apart.
    switch (bytes.error().problem) {
    case RegularFile::Problem::TooLarge:
        return std::unexpected(DecodeError::TooLarge);
    case RegularFile::Problem::NotRegular:
        qCWarning(Log::settings(), "Settings import: not a regular file");
        break;
    case RegularFile::Problem::Unreadable:
        qCWarning(Log::settings(), "Settings import unreadable: %s", qUtf8Printable(bytes.error().reason));
        break;
    }
    return std::unexpected(DecodeError::NotAPropertyList);
}

// A null under an owned name says that the profile owns the setting without a value of its own,
// and encode() has dropped those nulls. They are rebuilt from ownSettings(): an owned name with no
// value gets null again.
void SettingsExport::restoreStandardValues(SettingsDocument::Values& values) {
    const std::optional<JSONValue::Array> list =
        entry(values, profilesListName).value_or(JSONValue()).arrayValue();
    if (!list)
        return;
    JSONValue::Array mapped;
    mapped.reserve(list->size());
    for (const JSONValue& element : *list) {
        const std::optional<Profile> profile = Profile::fromJson(element);
        // Elements that do not read as profiles, or that own nothing, are passed on unchanged, so
        // the list keeps its length and order.
        if (!profile || profile->own.isEmpty()) {
            mapped.append(element);
            continue;
        }
        // Edits the stored object instead of writing the Profile back, so members that Profile
        // does not read are not lost.
        JSONValue::Object object = *element.objectValue();
        const JSONValue::Object own = object.value(valuesMember).objectValue().value_or(JSONValue::Object());
        object.insert(valuesMember, withNulls(own, profile->ownSettings()));
        mapped.append(JSONValue(std::move(object)));
    }
    values.insert(profilesListName, JSONValue(std::move(mapped)));

    // The shared values are completed for the active profile alone, as only its owned settings
    // have their common value moved there. The object is created if the file has none.
    const std::optional<Profile> active = activeProfile(values);
    if (!active || active->own.isEmpty())
        return;
    const JSONValue::Object shared =
        entry(values, profilesSharedName).value_or(JSONValue()).objectValue().value_or(JSONValue::Object());
    values.insert(profilesSharedName, withNulls(shared, active->ownSettings()));
}

// This replaces and does not merge: an exported entry of base that incoming lacks is gone. Base
// {"a": 1, "debug.x": 2} with incoming {"b": 3, "debug.x": 9} gives {"b": 3, "debug.x": 2}. The
// two loops take opposite sides of isExported(), so neither can overwrite the other.
SettingsDocument::Values SettingsExport::applying(const SettingsDocument::Values& incoming,
                                                  const SettingsDocument::Values& base) {
    SettingsDocument::Values result;
    for (auto it = base.cbegin(); it != base.cend(); ++it) {
        if (!isExported(it.key()))
            result.insert(it.key(), it.value());
    }
    for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
        if (isExported(it.key()))
            result.insert(it.key(), it.value());
    }
    return result;
}

std::optional<JSONValue> SettingsExport::sharedLocation(const QString& name,
                                                        const SettingsDocument::Values& values) {
    std::optional<JSONValue> candidate;
    const std::optional<Profile> active = activeProfile(values);
    // When the active profile owns the setting, the top entry is that profile's value, so the
    // common one has to come from the shared object.
    if (active && active->ownSettings().contains(name))
        candidate = entry(values, profilesSharedName).value_or(JSONValue())[name];
    else
        candidate = entry(values, name);
    if (candidate && isCustomLocation(*candidate))
        return candidate;
    return std::nullopt;
}

// Expects a result already built by applying(). Each location can stand in three places, and an
// unusable folder is handled differently in each: the top entry gets this computer's own folder or
// is removed, the shared one gets that folder or null, and a profile simply loses its value.
void SettingsExport::keepLocations(const SettingsDocument::Values& current, SettingsDocument::Values& result,
                                   const Resolves& resolves) {
    for (const QString& name : locations()) {
        const std::optional<JSONValue> mine = sharedLocation(name, current);

        const std::optional<JSONValue> top = entry(result, name);
        // A missing entry and a location without a reference count as unusable too, so a custom
        // folder in use here survives a file that names none.
        if (!top || !isUsableLocation(*top, resolves))
            put(result, name, mine);

        if (std::optional<JSONValue::Object> shared =
                entry(result, profilesSharedName).value_or(JSONValue()).objectValue();
            shared && !shared->isEmpty() && shared->contains(name)) {
            if (!isUsableLocation(shared->value(name), resolves))
                shared->insert(name, mine.value_or(JSONValue()));
            result.insert(profilesSharedName, JSONValue(std::move(*shared)));
        }

        // Read from the result again for each name. Reading it once before the loop would make the
        // second location write back folders that the first had just removed.
        const std::optional<JSONValue::Array> list =
            entry(result, profilesListName).value_or(JSONValue()).arrayValue();
        if (!list)
            continue;
        JSONValue::Array elements;
        elements.reserve(list->size());
        for (const JSONValue& element : *list) {
            std::optional<JSONValue::Object> object = element.objectValue();
            std::optional<JSONValue::Object> own =
                object ? object->value(valuesMember).objectValue() : std::nullopt;
            if (!object || object->isEmpty() || !own || own->isEmpty() || !own->contains(name)) {
                elements.append(element);
                continue;
            }
            const JSONValue value = own->value(name);
            const std::optional<FolderReference> reference = FolderReference::fromJson(value);
            // Null stays, because it is the profile's own stored choice. Any other value must read
            // as a reference that `resolves` accepts, or the name is taken out of the profile's
            // values.
            if (!value.isNull() && !(reference && resolves(*reference))) {
                own->remove(name);
                object->insert(valuesMember, JSONValue(std::move(*own)));
            }
            elements.append(JSONValue(std::move(*object)));
        }
        result.insert(profilesListName, JSONValue(std::move(elements)));
    }
}

SettingsDocument SettingsExport::importing(const SettingsDocument& imported, const SettingsDocument& current,
                                           const Resolves& resolves) {
    // Comes first, because every later step corrects entries in this result.
    SettingsDocument::Values result = applying(imported.values, current.values);
    keepLocations(current.values, result, resolves);

    // Sites allowed to open apps and the choice of test updates never come from a file.
    for (const QString& name : {Setting::pagesAllowedAppLinks().name(), Setting::updatesTestChannel().name()})
        put(result, name, entry(current.values, name));

    // An import never takes an app off the sensitive list.
    const SettingKey<QStringList>& sensitive = Setting::clipboardSensitiveApps();
    const std::optional<JSONValue> currentApps = entry(current.values, sensitive.name());
    // The current apps come first and new ones from the file are appended once each: [A, B] with
    // [B, C] gives [A, B, C].
    QStringList merged = sensitive.value(currentApps);
    for (const QString& app : sensitive.value(entry(imported.values, sensitive.name()))) {
        if (!merged.contains(app))
            merged.append(app);
    }
    // If the union is just the default list, or is not valid, the current entry is put back
    // exactly as stored, or left absent if there was none.
    if (merged == Setting::defaultSensitiveApps() || !sensitive.isValid(merged))
        put(result, sensitive.name(), currentApps);
    else
        result.insert(sensitive.name(), sensitive.json(merged));

    // An import never turns hiding clips off.
    const SettingKey<bool>& hide = Setting::clipboardHideClips();
    const std::optional<JSONValue> currentHide = entry(current.values, hide.name());
    // Only the case of on here and off in the file is undone. If hiding is on here without a
    // stored entry, put() removes the entry that came from the file.
    if (hide.value(currentHide) && !hide.value(entry(imported.values, hide.name())))
        put(result, hide.name(), currentHide);

    return SettingsDocument(std::move(result));
}

QList<FolderReference> SettingsExport::chosenLocations(const SettingsDocument& document) {
    QList<FolderReference> references;
    for (const QString& name : locations()) {
        for (const JSONValue& candidate : everyValue(document.values, name)) {
            // Skipped before the value is tried as a folder reference. A value that is not a
            // string never equals the text and goes on to the next test.
            if (candidate.stringValue() == QStringLiteral("standard"))
                continue;
            if (std::optional<FolderReference> reference = FolderReference::fromJson(candidate))
                references.append(std::move(*reference));
        }
    }
    return references;
}

// Collects what should survive in `kept` and passes it to applying() as if it were an import, so
// other exported settings fall away while local-only and system entries remain. The profiles go
// too, which is why what is worth keeping is first gathered from them into top-level entries.
SettingsDocument SettingsExport::reset(const SettingsDocument& current, bool keepingPagesAndFolders) {
    SettingsDocument::Values kept;
    const SettingsDocument::Values& values = current.values;
    for (const QString& name : locations()) {
        // Keeps the common folder, not one that belongs to the active profile.
        if (std::optional<JSONValue> location = sharedLocation(name, values))
            kept.insert(name, *location);
    }
    if (keepingPagesAndFolders) {
        const QString columns = Setting::pageColumns().name();
        if (const std::optional<JSONValue> pages = entry(values, columns))
            kept.insert(columns, *pages);

        for (const QString& name : {Setting::folderTabs().name(), Setting::notesFolderTabs().name()}) {
            JSONValue::Array tabs;
            QSet<QString> ids;
            // Tabs from the top entry, the shared values and each profile are joined into one
            // list. The first tab with a given ID wins: IDs 1, 2 at the top and 2, 3 in a profile
            // leave 1, 2, 3.
            for (const JSONValue& value : everyValue(values, name)) {
                for (const JSONValue& tab : value.arrayValue().value_or(JSONValue::Array())) {
                    const std::optional<QString> id =
                        tab[QStringLiteral("id")].value_or(JSONValue()).stringValue();
                    // A tab without a string ID cannot be checked for repeats and is left out.
                    if (!id || ids.contains(*id))
                        continue;
                    ids.insert(*id);
                    tabs.append(tab);
                }
            }
            // With no tabs found the name stays absent, so no empty list is stored.
            if (!tabs.isEmpty())
                kept.insert(name, JSONValue(std::move(tabs)));
        }
    }
    return SettingsDocument(applying(kept, values));
}

} // namespace brindlet
