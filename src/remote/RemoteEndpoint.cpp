/*
 * Builds the socket's path by joining strings, without touching the disk, and separately makes or
 * checks the private folder it lies in.
 */
#include "remote/RemoteEndpoint.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet::RemoteEndpoint {

std::string socketFolder(const std::string& bundleIdentifier, const std::string& runtimeFolder) {
    return runtimeFolder + "/" + bundleIdentifier;
}

std::string socketPath(const std::string& bundleIdentifier, const std::string& runtimeFolder) {
    return socketFolder(bundleIdentifier, runtimeFolder) + "/" + socketFileName;
}

std::expected<void, SocketError> prepareFolder(const std::string& folder) {
    // Only the last folder is made, so its parent must exist. An existing one is no error yet: the
    // checks below judge old and new alike.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(SocketError::system("mkdir", errno));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return std::unexpected(SocketError::system("lstat", errno));
    // 0077 covers the rights of group and others: 0700 passes, while 0750 leaves 0050 and is
    // refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0)
        return std::unexpected(SocketError::of(SocketError::Kind::folderNotOurs, folder));
    return {};
}

} // namespace brindlet::RemoteEndpoint
