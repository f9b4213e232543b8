// libFuzzer target: bytes from a peer, cut into reads, through the line channel and the message
// readers. Neither may crash, hold more than a line's limit, or read back a message differently
// from how it was written.
#include "remote/LineChannel.h"
#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

using namespace brindlet;

namespace {

template <typename Message> void roundTrip(const std::string& line) {
    const auto read = Message::fromLine(line);
    if (!read)
        return;
    const auto again = Message::fromLine(read->line());
    if (!again || !(*again == *read))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return 0;
    // The first byte chooses the size of the writes, so that lines arrive cut in many ways.
    const std::size_t step = size > 0 ? 1 + data[0] % 64 : 1;
    for (std::size_t at = 1; at < size; at += step) {
        const std::size_t count = std::min(step, size - at);
        if (::send(ends[1], data + at, count, MSG_NOSIGNAL) != ssize_t(count))
            break;
    }
    ::close(ends[1]);
    LineChannel channel(ends[0]);
    while (true) {
        const auto line = channel.readLine();
        if (channel.buffered() > LineChannel::maximumLineLength + LineChannel::readSize)
            std::abort();
        if (!line || !*line)
            break;
        roundTrip<RemoteRequest>(**line);
        roundTrip<RemoteResponse>(**line);
    }
    return 0;
}
