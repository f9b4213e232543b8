/*
 * Carries lines over a Unix-domain stream socket, from opening the descriptor to reading and
 * writing on it. connect and accept hand their descriptor to a channel, which closes it when
 * destroyed, while listen leaves it to the caller. Reading gathers blocks in one buffer and cuts
 * lines off its front, so bytes beyond a line wait for the next call. That buffer has no lock,
 * which is why reading belongs to one thread; writing takes a mutex.
 */
#include "remote/LineChannel.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace brindlet {
namespace {

std::unexpected<SocketError> systemError(const char* call) {
    return std::unexpected(SocketError::system(call, errno));
}

// Closes a descriptor on the error paths without losing their errno.
void closeKeepingErrno(int descriptor) {
    // close may set errno itself, and the callers build their error from errno afterwards.
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
}

} // namespace

LineChannel::LineChannel(int fileDescriptor) : m_fileDescriptor(fileDescriptor) {}

LineChannel::~LineChannel() {
    if (m_fileDescriptor >= 0)
        ::close(m_fileDescriptor);
}

std::expected<sockaddr_un, SocketError> LineChannel::address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct is zeroed, so the byte after the path ends it: of the 108 bytes, 107 may be path,
    // and a path of 108 is refused.
    if (path.size() > maximumPathLength)
        return std::unexpected(SocketError::pathTooLong(path));
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

std::expected<int, SocketError> LineChannel::listen(const std::string& path) {
    const auto address = LineChannel::address(path);
    if (!address)
        return std::unexpected(address.error());
    // Only a socket left by an earlier run goes; a file of the user's is never removed.
    struct stat existing {};
    // lstat looks at a link itself, so a link to a socket is no socket here and stays. An old
    // socket has to go first because bind fails on a path that exists.
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode))
            return std::unexpected(SocketError::of(SocketError::Kind::notASocket, path));
        if (::unlink(path.c_str()) != 0)
            return systemError("unlink");
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return systemError("socket");
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un)) != 0) {
        closeKeepingErrno(descriptor);
        return systemError("bind");
    }
    // A socket the owner alone may reach, or none at all.
    if (::chmod(path.c_str(), 0600) != 0) {
        // Saved before close and unlink, since either may change errno.
        const int number = errno;
        ::close(descriptor);
        ::unlink(path.c_str());
        return std::unexpected(SocketError::system("chmod", number));
    }
    // Listening starts only after the chmod. Until then a connect is refused, so no peer gets in
    // under the wider mode bind may have given the file.
    if (::listen(descriptor, 4) != 0) {
        const int number = errno;
        ::close(descriptor);
        ::unlink(path.c_str());
        return std::unexpected(SocketError::system("listen", number));
    }
    return descriptor;
}

std::expected<std::unique_ptr<LineChannel>, SocketError> LineChannel::connect(const std::string& path) {
    const auto address = LineChannel::address(path);
    if (!address)
        return std::unexpected(address.error());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return systemError("socket");
    // Until a channel owns the descriptor, each failure has to close it by hand.
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un)) != 0) {
        closeKeepingErrno(descriptor);
        return systemError("connect");
    }
    return std::make_unique<LineChannel>(descriptor);
}

std::expected<std::unique_ptr<LineChannel>, SocketError> LineChannel::accept(int listening, uid_t user) {
    int descriptor = -1;
    // A signal during the wait is no failure, so accept is tried again.
    do
        descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return systemError("accept");
    ucred peer{};
    socklen_t length = sizeof(peer);
    // The kernel reports the peer's user as it was when the connection was made. It is compared
    // before any byte is read.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
        closeKeepingErrno(descriptor);
        return systemError("getsockopt");
    }
    if (peer.uid != user) {
        ::close(descriptor);
        return std::unexpected(SocketError::of(SocketError::Kind::peerRefused));
    }
    return std::make_unique<LineChannel>(descriptor);
}

std::expected<void, SocketError> LineChannel::setTimeout(int option, std::optional<double> seconds) {
    // No value becomes 0, which the socket option takes as no time-out at all.
    const double value = seconds.value_or(0);
    // The upper bound keeps the conversion to time_t in range; a value outside the limits fails as
    // EINVAL without reaching the socket.
    if (!std::isfinite(value) || value < 0 || value > 1e9)
        return std::unexpected(SocketError::system("setsockopt", EINVAL));
    timeval time{};
    time.tv_sec = time_t(value);
    // The fraction goes over in microseconds: 2.5 seconds give tv_sec 2 and tv_usec 500000.
    time.tv_usec = suseconds_t((value - std::floor(value)) * 1'000'000);
    if (::setsockopt(m_fileDescriptor, SOL_SOCKET, option, &time, sizeof(time)) != 0)
        return systemError("setsockopt");
    return {};
}

std::expected<void, SocketError> LineChannel::setReadTimeout(std::optional<double> seconds) {
    return setTimeout(SO_RCVTIMEO, seconds);
}

std::expected<void, SocketError> LineChannel::setWriteTimeout(std::optional<double> seconds) {
    return setTimeout(SO_SNDTIMEO, seconds);
}

// Drops what was buffered and sets the flag that makes each later readLine return `closed` without
// touching the socket.
std::expected<std::optional<std::string>, SocketError> LineChannel::fail(SocketError error) {
    m_readingClosed = true;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    // The peer's further bytes fail on its side; an answer can still go out.
    ::shutdown(m_fileDescriptor, SHUT_RD);
    return std::unexpected(std::move(error));
}

std::expected<std::optional<std::string>, SocketError> LineChannel::readLine(bool wait) {
    if (m_readingClosed)
        return std::unexpected(SocketError::of(SocketError::Kind::closed));
    std::size_t searched = 0;
    // Buffered bytes are searched first, so a second line that came in the same block as the first
    // is returned without a recv.
    std::size_t end = m_buffer.find('\n');
    while (end == std::string::npos) {
        // Checked before each recv, so a line without an end grows at most one block past the
        // limit.
        if (m_buffer.size() > maximumLineLength)
            return fail(SocketError::of(SocketError::Kind::lineTooLong));
        std::array<char, readSize> block;
        const ssize_t count = ::recv(m_fileDescriptor, block.data(), block.size(), wait ? 0 : MSG_DONTWAIT);
        if (count > 0) {
            // The earlier bytes held no line feed, so only the new block is searched: with 100
            // bytes buffered, the search starts at 100.
            searched = m_buffer.size();
            m_buffer.append(block.data(), std::size_t(count));
            end = m_buffer.find('\n', searched);
            continue;
        }
        // The peer has ended the stream. Bytes left without a line feed go out as a last line; the
        // next call then finds the buffer empty and returns nothing.
        if (count == 0) {
            if (m_buffer.empty())
                return std::optional<std::string>();
            std::string last;
            last.swap(m_buffer);
            return std::optional<std::string>(std::move(last));
        }
        if (errno == EINTR)
            continue;
        // EAGAIN (11 on Linux, the same as EWOULDBLOCK): the read time-out expired, or nothing
        // more has come.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return std::unexpected(SocketError::of(SocketError::Kind::timedOut));
        return systemError("read");
    }
    // A line can be whole and still too long when its line feed came in the block that crossed the
    // limit. 1048576 bytes pass, 1048577 do not.
    if (end > maximumLineLength)
        return fail(SocketError::of(SocketError::Kind::lineTooLong));
    std::string line = m_buffer.substr(0, end);
    // The line feed goes too: with "ab", a line feed and "cd" buffered, end is 2, the line is "ab"
    // and "cd" stays.
    m_buffer.erase(0, end + 1);
    return std::optional<std::string>(std::move(line));
}

std::expected<void, SocketError> LineChannel::writeLine(std::string_view bytes) {
    // Held over the whole loop: send may take only part of a line, and another thread's bytes
    // could otherwise land in the middle of it.
    const std::lock_guard lock(m_writing);
    std::string line(bytes);
    line.push_back('\n');
    std::size_t written = 0;
    while (written < line.size()) {
        // MSG_NOSIGNAL: a peer that went away is an error here, not a SIGPIPE for the process.
        const ssize_t count =
            ::send(m_fileDescriptor, line.data() + written, line.size() - written, MSG_NOSIGNAL);
        if (count >= 0) {
            written += std::size_t(count);
            continue;
        }
        if (errno == EINTR)
            continue;
        // Part of the line may already be sent, and how much is not reported, so a caller should
        // end the channel rather than write the line again.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return std::unexpected(SocketError::of(SocketError::Kind::timedOut));
        return systemError("write");
    }
    return {};
}

void LineChannel::shutDown() {
    ::shutdown(m_fileDescriptor, SHUT_RDWR);
}

} // namespace brindlet
