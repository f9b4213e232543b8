/*
 * Turns JSON objects into lines and back, and fetches the members that requests and responses both
 * need. Failures come back as short texts, which the server can send on to the peer as they are.
 */
#include "remote/RemoteMessage.h"

namespace brindlet::RemoteMessage {

std::string line(const JSONValue::Object& object) {
    // Messages hold only finite numbers; a NaN result would have no text, so it goes as null.
    const auto text = JSONValue(object).encoded(JSONValue::Layout::Compact);
    // This text has the members RemoteResponse::fromLine asks for, so the peer can still read it
    // as a failure. Its id is 0, not the object's own.
    if (!text)
        return R"({"error":"Not encodable","id":0,"ok":false,"result":null})";
    return text->toStdString();
}

std::expected<JSONValue::Object, std::string> object(std::string_view line) {
    const auto value = JSONValue::decode(QByteArray(line.data(), qsizetype(line.size())));
    if (!value)
        return std::unexpected(JSONValue::description(value.error()).toStdString());
    // Valid JSON such as [1] or 5 gets this far and is refused here.
    const auto members = value->objectValue();
    if (!members)
        return std::unexpected(std::string("Not a JSON object"));
    return *members;
}

std::expected<JSONValue, std::string> required(const JSONValue::Object& object, const char* name) {
    const auto found = object.constFind(QString::fromLatin1(name));
    // Only absence fails; a member whose value is null is found and returned.
    if (found == object.constEnd())
        return std::unexpected(std::string("Missing \"") + name + "\"");
    return *found;
}

std::expected<std::int64_t, std::string> id(const JSONValue::Object& object) {
    const auto value = required(object, "id");
    if (!value)
        return std::unexpected(value.error());
    const auto whole = value->intValue();
    if (!whole)
        return std::unexpected(std::string("\"id\" is not a whole number"));
    return *whole;
}

} // namespace brindlet::RemoteMessage
