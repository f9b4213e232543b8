#pragma once

#include "core/JSONValue.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace brindlet {

// What the request and the response share: a JSON object per line.
namespace RemoteMessage {

std::string line(const JSONValue::Object& object);
std::expected<JSONValue::Object, std::string> object(std::string_view line);
// "id": a whole number.
std::expected<std::int64_t, std::string> id(const JSONValue::Object& object);
// A member that must be there, of any kind.
std::expected<JSONValue, std::string> required(const JSONValue::Object& object, const char* name);

} // namespace RemoteMessage

} // namespace brindlet
