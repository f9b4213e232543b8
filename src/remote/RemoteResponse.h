#pragma once

#include "core/JSONValue.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace brindlet {

// The answer to one RemoteRequest.
struct RemoteResponse {
    std::int64_t id = 0;
    bool ok = false;
    JSONValue result{};
    std::optional<std::string> error{};

    static RemoteResponse success(std::int64_t id, JSONValue result = {}) {
        return {id, true, std::move(result)};
    }
    static RemoteResponse failure(std::int64_t id, std::string error) {
        return {id, false, {}, std::move(error)};
    }

    // One line of compact JSON; "error" only when there is one.
    std::string line() const;
    // "error" absent or null reads as none.
    static std::expected<RemoteResponse, std::string> fromLine(std::string_view line);

    friend bool operator==(const RemoteResponse&, const RemoteResponse&) = default;
};

} // namespace brindlet
