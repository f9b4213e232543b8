#pragma once

#include "remote/SocketError.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/un.h>

namespace brindlet {

// Lines of bytes, each ended by a line feed, both ways over a Unix-domain stream socket. Every
// call blocks its thread; one thread reads at a time, writes from several threads never interleave.
class LineChannel {
public:
    // Longer lines are a fault of the peer: the channel says so and stops reading; a line may
    // still be written to say why before the channel ends.
    static constexpr std::size_t maximumLineLength = std::size_t(1) << 20;
    // sun_path holds 108 bytes on Linux, the last for the terminating zero.
    static constexpr std::size_t maximumPathLength = sizeof(sockaddr_un::sun_path) - 1;
    static constexpr std::size_t readSize = 65536;

    // Takes a connected stream socket and owns it.
    explicit LineChannel(int fileDescriptor);
    ~LineChannel();
    LineChannel(const LineChannel&) = delete;
    LineChannel& operator=(const LineChannel&) = delete;

    // A listening socket at the path, 0600. A socket file left by an earlier run is replaced;
    // anything else at the path stays and fails. The descriptor is the caller's.
    static std::expected<int, SocketError> listen(const std::string& path);
    static std::expected<std::unique_ptr<LineChannel>, SocketError> connect(const std::string& path);
    // The next connection whose peer runs as `user`; a peer of another user is closed unread.
    static std::expected<std::unique_ptr<LineChannel>, SocketError> accept(int listening, uid_t user);
    static std::expected<sockaddr_un, SocketError> address(const std::string& path);

    // Seconds for each single read or write; nothing waits without limit. Negative or
    // non-finite seconds are refused (EINVAL).
    std::expected<void, SocketError> setReadTimeout(std::optional<double> seconds);
    std::expected<void, SocketError> setWriteTimeout(std::optional<double> seconds);

    // The next line without its line feed; nothing at the end of the stream. A time-out keeps
    // the bytes of a partial line for the next call. Without `wait`, a line not yet whole times
    // out at once.
    std::expected<std::optional<std::string>, SocketError> readLine(bool wait = true);
    // Writes the bytes and a line feed.
    std::expected<void, SocketError> writeLine(std::string_view bytes);
    // Ends both directions, from any thread: a blocked read returns.
    void shutDown();

    int fileDescriptor() const { return m_fileDescriptor; }
    // Bytes read that no line has taken yet.
    std::size_t buffered() const { return m_buffer.size(); }

private:
    std::expected<void, SocketError> setTimeout(int option, std::optional<double> seconds);
    std::expected<std::optional<std::string>, SocketError> fail(SocketError error);

    const int m_fileDescriptor;
    std::string m_buffer;
    bool m_readingClosed = false;
    std::mutex m_writing;
};

} // namespace brindlet
