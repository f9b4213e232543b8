/*
 * Reads and writes a calendar set as JSON and gives it a hash and a debug text. An unusable id or
 * name rejects the whole set, while an unreadable calendar entry or new-event calendar is merely
 * left out. The limits and the reserved id come from CalendarSets, the form of each calendar from
 * CalendarSetMember.
 */
#include "core/Calendar/CalendarSet.h"
#include "core/Calendar/CalendarSets.h"
#include "core/Text/UserCharacters.h"
#include "core/Values/SettingValue.h"

#include <QDebug>
#include <QHashFunctions>

namespace brindlet {

namespace {

// Spaces and tabs, not line breaks.
bool isBlank(const QString& text) {
    // An empty text counts as blank, while a text with a line break does not.
    for (QChar c : text) {
        if (!c.isSpace() || c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) ||
            c == QChar(0x0b) || c == QChar(0x0c) || c == QChar(0x85))
            return false;
    }
    return true;
}

} // namespace

JSONValue CalendarSet::json() const {
    JSONValue::Array members;
    for (const CalendarSetMember& member : calendars)
        members.append(member.json());
    JSONValue::Object object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("name"), JSONValue(name)},
        {QStringLiteral("calendars"), JSONValue(std::move(members))},
    };
    if (newEvents)
        object.insert(QStringLiteral("newEvents"), newEvents->json());
    return object;
}

std::optional<CalendarSet> CalendarSet::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    auto member = [&](const char* name) { return value[QString::fromLatin1(name)]; };
    // A missing member is replaced by a default value, so it is refused in the same way as one
    // that is not a string.
    const auto id = member("id").value_or(JSONValue()).stringValue();
    if (!id || id->isEmpty() || !UserCharacters::fits(*id, CalendarSets::maximumIDLength) ||
        CalendarSets::sameText(*id, CalendarSets::defaultID))
        return std::nullopt;
    const auto name = member("name").value_or(JSONValue()).stringValue();
    if (!name || isBlank(*name) || !UserCharacters::fits(*name, CalendarSets::maximumNameLength))
        return std::nullopt;

    CalendarSet set{*id, *name, {}, std::nullopt};
    if (const auto array = member("calendars").value_or(JSONValue()).arrayValue()) {
        // The limit counts the elements looked at, so unreadable ones use up places too.
        const qsizetype looked = std::min(array->size(), CalendarSets::maximumCalendars);
        for (qsizetype i = 0; i < looked; ++i) {
            if (auto calendar = CalendarSetMember::fromJson(array->at(i)))
                set.calendars.append(std::move(*calendar));
        }
    }
    // An unreadable calendar here leaves newEvents empty and the set is still returned.
    if (const auto newEvents = member("newEvents"))
        set.newEvents = CalendarSetMember::fromJson(*newEvents);
    return set;
}

std::optional<QList<CalendarSet>> CalendarSet::listFromJson(const JSONValue& value) {
    return readableElements<CalendarSet>(value, "calendar set");
}

size_t qHash(const CalendarSet& set, size_t seed) {
    seed = qHashMulti(seed, set.id, set.name, set.calendars);
    // Takes in the last of the fields that equality compares; an absent calendar still mixes a 0
    // into the seed.
    return set.newEvents ? qHash(*set.newEvents, seed) : qHash(0, seed);
}

QDebug operator<<(QDebug debug, const CalendarSet& set) {
    return debugJSON(debug, "CalendarSet", set.json());
}

} // namespace brindlet
