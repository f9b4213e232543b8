/*
 * Writes a command as one line and reads it back, leaving the shape of `args` to whoever handles
 * the command.
 */
#include "remote/RemoteRequest.h"

#include "remote/RemoteMessage.h"

namespace brindlet {

std::string RemoteRequest::line() const {
    return RemoteMessage::line({{QStringLiteral("id"), JSONValue(id)},
                                {QStringLiteral("command"), JSONValue(QString::fromStdString(command))},
                                {QStringLiteral("args"), args}});
}

// Checks id, command and args in that order and returns the first fault. {"id":7,"command":"x"}
// passes the first two and gives: Missing "args".
std::expected<RemoteRequest, std::string> RemoteRequest::fromLine(std::string_view line) {
    const auto object = RemoteMessage::object(line);
    if (!object)
        return std::unexpected(object.error());
    const auto id = RemoteMessage::id(*object);
    if (!id)
        return std::unexpected(id.error());
    const auto command = RemoteMessage::required(*object, "command");
    if (!command)
        return std::unexpected(command.error());
    const auto name = command->stringValue();
    if (!name)
        return std::unexpected(std::string("\"command\" is not a string"));
    // Taken over as it is, of whatever kind, so an object, a list or null all pass.
    const auto args = RemoteMessage::required(*object, "args");
    if (!args)
        return std::unexpected(args.error());
    return RemoteRequest{*id, name->toStdString(), *args};
}

} // namespace brindlet
