/*
 * Turns an error into one line of text, for the problem callback's logs and for answers to the
 * peer.
 */
#include "remote/SocketError.h"

#include <cstring>

namespace brindlet {

std::string SocketError::description() const {
    // For the path kinds `call` holds the path. A system error joins call and errno text: "bind"
    // with EACCES gives "bind failed: Permission denied".
    switch (kind) {
    case Kind::pathTooLong:
        return "Socket path too long: " + call;
    case Kind::system:
        return call + " failed: " + std::strerror(number);
    case Kind::closed:
        return "Connection closed";
    case Kind::timedOut:
        return "No answer in time";
    case Kind::lineTooLong:
        return "Line too long";
    case Kind::peerRefused:
        return "Connection from another user refused";
    case Kind::notASocket:
        return "Not a socket, left in place: " + call;
    case Kind::folderNotOurs:
        return "Not a private folder of this user: " + call;
    }
    // Reached only by a value outside the listed kinds.
    return {};
}

} // namespace brindlet
