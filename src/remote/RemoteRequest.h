#pragma once

#include "core/JSONValue.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace brindlet {

// One command for the running copy; its answer repeats `id`.
struct RemoteRequest {
    std::int64_t id = 0;
    std::string command{};
    JSONValue args{};

    // One line of compact JSON with "id", "command" and "args".
    std::string line() const;
    // Keys of other names are passed over; "args" must be there (null is a value). The error
    // says what is wrong.
    static std::expected<RemoteRequest, std::string> fromLine(std::string_view line);

    friend bool operator==(const RemoteRequest&, const RemoteRequest&) = default;
};

} // namespace brindlet
