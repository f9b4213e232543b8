/*
 * Reads and writes one remembered calendar as JSON, with a hash and a debug text. The id decides
 * whether it can be read at all; the title and account are optional on reading.
 */
#include "core/Calendar/CalendarSetMember.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>
#include <QHashFunctions>

namespace brindlet {

JSONValue CalendarSetMember::json() const {
    return JSONValue::Object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("title"), JSONValue(title)},
        {QStringLiteral("account"), JSONValue(account)},
    };
}

std::optional<CalendarSetMember> CalendarSetMember::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    auto text = [&](const char* name) {
        return value[QString::fromLatin1(name)].value_or(JSONValue()).stringValue();
    };
    const auto id = text("id");
    // An id that is too long is refused, not cut, because a shortened id would no longer name the
    // same calendar.
    if (!id || id->isEmpty() || !UserCharacters::fits(*id, maximumTextLength))
        return std::nullopt;
    return CalendarSetMember{*id,
                             UserCharacters::prefix(text("title").value_or(QString()), maximumTextLength),
                             UserCharacters::prefix(text("account").value_or(QString()), maximumTextLength)};
}

size_t qHash(const CalendarSetMember& member, size_t seed) {
    // Covers the same three fields as equality, so equal members hash alike.
    return qHashMulti(seed, member.id, member.title, member.account);
}

QDebug operator<<(QDebug debug, const CalendarSetMember& member) {
    return debugJSON(debug, "CalendarSetMember", member.json());
}

} // namespace brindlet
