#pragma once

#include <string>

namespace brindlet {

// What went wrong on the remote-control socket.
struct SocketError {
    enum class Kind {
        pathTooLong,   // the path does not fit a socket address
        system,        // a system call failed: `call` and `number` (errno)
        closed,        // the peer ended the stream, or the channel was closed after a fault
        timedOut,      // a read or write time-out expired
        lineTooLong,   // a line grew past LineChannel::maximumLineLength
        peerRefused,   // the peer runs as another user
        notASocket,    // something other than a socket lies at the path: left in place
        folderNotOurs, // the socket's folder is not a private folder of this user
    };

    Kind kind = Kind::system;
    std::string call{}; // the system call, or the path for the path kinds
    int number = 0;     // errno for `system`

    static SocketError pathTooLong(std::string path) { return {Kind::pathTooLong, std::move(path)}; }
    static SocketError system(std::string call, int number) {
        return {Kind::system, std::move(call), number};
    }
    static SocketError of(Kind kind, std::string path = {}) { return {kind, std::move(path)}; }

    // English text for logs and answers; this channel is a test tool, not a user's.
    std::string description() const;

    friend bool operator==(const SocketError&, const SocketError&) = default;
};

} // namespace brindlet
