/*
 * Writes an answer as one line and reads it back, with the error as the one optional member.
 */
#include "remote/RemoteResponse.h"

#include "remote/RemoteMessage.h"

namespace brindlet {

std::string RemoteResponse::line() const {
    JSONValue::Object object{{QStringLiteral("id"), JSONValue(id)},
                             {QStringLiteral("ok"), JSONValue(ok)},
                             {QStringLiteral("result"), result}};
    // `result` is written even for a failure, as fromLine demands it; only `error` may be left
    // out.
    if (error)
        object.insert(QStringLiteral("error"), JSONValue(QString::fromStdString(*error)));
    return RemoteMessage::line(object);
}

// Stops at the first fault, so a response is returned only when every check passed. `ok` and
// `error` are read independently: a line with ok true and an error text is accepted with both.
std::expected<RemoteResponse, std::string> RemoteResponse::fromLine(std::string_view line) {
    const auto object = RemoteMessage::object(line);
    if (!object)
        return std::unexpected(object.error());
    const auto id = RemoteMessage::id(*object);
    if (!id)
        return std::unexpected(id.error());
    const auto ok = RemoteMessage::required(*object, "ok");
    if (!ok)
        return std::unexpected(ok.error());
    const auto flag = ok->boolValue();
    if (!flag)
        return std::unexpected(std::string("\"ok\" is not true or false"));
    const auto result = RemoteMessage::required(*object, "result");
    if (!result)
        return std::unexpected(result.error());
    RemoteResponse response{*id, *flag, *result};
    // value() gives a default JSONValue for a missing key, so one null check covers both the
    // absent and the null member.
    const auto error = object->value(QStringLiteral("error"));
    if (!error.isNull()) {
        const auto text = error.stringValue();
        if (!text)
            return std::unexpected(std::string("\"error\" is not a string"));
        response.error = text->toStdString();
    }
    return response;
}

} // namespace brindlet
