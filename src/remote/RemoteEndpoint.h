#pragma once

#include "remote/SocketError.h"

#include <expected>
#include <string>

namespace brindlet {

// Where the remote-control socket of a copy lies.
namespace RemoteEndpoint {

inline constexpr const char* socketFileName = "rc.sock";

// "<runtime folder>/<bundle identifier>/rc.sock".
std::string socketFolder(const std::string& bundleIdentifier, const std::string& runtimeFolder);
std::string socketPath(const std::string& bundleIdentifier, const std::string& runtimeFolder);

// Makes the folder 0700 when missing; a folder that is a link, another user's or open to others
// is refused, so that nobody else can reach or swap the socket inside.
std::expected<void, SocketError> prepareFolder(const std::string& folder);

} // namespace RemoteEndpoint

} // namespace brindlet
