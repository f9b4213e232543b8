/*
 * Accepts connections and answers their request lines on one thread, built around a poll over a
 * wake pipe, the listening socket and the clients. The client list is local to that thread, so it
 * needs no lock; other threads reach the loop only through the atomic stop flag and a byte in the
 * pipe. Each round drops idle clients, waits, serves those with input and then takes at most one
 * new connection. The handler runs inside this loop, so a slow one delays every client.
 */
#include "remote/RemoteServer.h"

#include "remote/LineChannel.h"
#include "remote/RemoteEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace brindlet {

struct RemoteServer::Client {
    std::unique_ptr<LineChannel> channel;
    // In seconds of now(); starts at the time of accepting, so a client that never sends anything
    // also runs out.
    double lastRequest = 0;
};

RemoteServer::RemoteServer(std::string path, Options options, Handler handler, Problem problem)
    : m_path(std::move(path)), m_options(std::move(options)), m_handler(std::move(handler)),
      m_problem(std::move(problem)) {}

RemoteServer::~RemoteServer() {
    stop();
}

std::expected<void, SocketError> RemoteServer::start() {
    const std::size_t slash = m_path.rfind('/');
    // A bare name has no folder to prepare, and for a path directly under "/" the root is left
    // alone.
    if (slash != std::string::npos && slash > 0) {
        const auto folder = RemoteEndpoint::prepareFolder(m_path.substr(0, slash));
        if (!folder)
            return folder;
    }
    const auto listening = LineChannel::listen(m_path);
    if (!listening)
        return std::unexpected(listening.error());
    // Non-blocking at both ends: draining must stop at an empty pipe, and wake must not hang on a
    // full one.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int number = errno;
        ::close(*listening);
        ::unlink(m_path.c_str());
        return std::unexpected(SocketError::system("pipe", number));
    }
    m_listening = *listening;
    // Started last, because run uses the listening socket and the pipe at once.
    m_thread = std::thread([this] { run(); });
    return {};
}

// Does nothing when no thread runs, so a call before the destructor's is harmless. It must not
// come from the handler, which runs on the thread joined here.
void RemoteServer::stop() {
    if (!m_thread.joinable())
        return;
    // Set before the wake, or the loop could use up the byte, still see false and wait again. The
    // descriptors are closed only after the join, as the loop polls them until then.
    m_stopping = true;
    wake();
    m_thread.join();
    ::close(m_listening);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_listening = -1;
    ::unlink(m_path.c_str());
}

void RemoteServer::clockMoved() {
    if (m_thread.joinable())
        wake();
}

void RemoteServer::wake() {
    const char byte = 1;
    // A failed write to a full pipe loses nothing: the bytes already in it wake the poll.
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
}

double RemoteServer::now() const {
    if (m_options.clock)
        return m_options.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RemoteServer::run() {
    std::vector<Client> clients;
    while (!m_stopping) {
        // Connections silent for too long go first; the next one to fall silent bounds the wait.
        const double at = now();
        std::erase_if(clients,
                      [&](const Client& client) { return at - client.lastRequest >= m_options.idleSeconds; });
        // With no clients poll waits without limit, until a connection or a wake.
        int timeout = -1;
        for (const Client& client : clients) {
            const double left = client.lastRequest + m_options.idleSeconds - at;
            // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning at 0. The cap of a
            // day keeps the number within int.
            const int milliseconds = int(std::min(std::ceil(left * 1000), 86400000.0));
            timeout = timeout < 0 ? milliseconds : std::min(timeout, milliseconds);
        }
        std::vector<pollfd> waiting{{m_wake[0], POLLIN, 0}, {m_listening, POLLIN, 0}};
        for (const Client& client : clients)
            waiting.push_back({client.channel->fileDescriptor(), POLLIN, 0});
        if (::poll(waiting.data(), nfds_t(waiting.size()), timeout) < 0) {
            if (errno == EINTR)
                continue;
            if (m_problem)
                m_problem(SocketError::system("poll", errno));
            return;
        }
        if (m_stopping)
            return;
        if (waiting[0].revents & POLLIN) {
            char drained[64];
            while (::read(m_wake[0], drained, sizeof drained) > 0) {
            }
        }
        // Served in the order polled; a connection closed while serving leaves the list after.
        std::vector<bool> closing(clients.size(), false);
        // Client i stands at i + 2, behind the pipe and the listening socket. Clients must not be
        // added or removed before this loop ends, or the two lists no longer match.
        for (std::size_t index = 0; index < clients.size() && !m_stopping; ++index) {
            if (waiting[index + 2].revents != 0)
                closing[index] = !serve(clients[index]);
        }
        std::size_t index = 0;
        // The counter is captured by reference, so it keeps step with the clients even if the
        // predicate is copied.
        std::erase_if(clients, [&](const Client&) { return closing[index++]; });
        if (waiting[1].revents & POLLIN) {
            auto channel = LineChannel::accept(m_listening, m_options.user);
            if (!channel) {
                if (m_problem)
                    m_problem(channel.error());
                continue;
            }
            if (!(*channel)->setWriteTimeout(m_options.writeSeconds))
                continue;
            // A new client is never kept waiting by idle ones: at the bound, the connection
            // silent the longest is closed to make room.
            if (clients.size() >= std::max<std::size_t>(m_options.maximumClients, 1)) {
                clients.erase(
                    std::min_element(clients.begin(), clients.end(), [](const Client& a, const Client& b) {
                        return a.lastRequest < b.lastRequest;
                    }));
            }
            clients.push_back({std::move(*channel), now()});
        }
    }
}

bool RemoteServer::serve(Client& client) {
    LineChannel& channel = *client.channel;
    // Goes on until no whole line is left: poll does not see bytes already in the channel's
    // buffer, so a line left there would wait for the peer to send more.
    while (!m_stopping) {
        const auto line = channel.readLine(false);
        if (!line) {
            // No whole line yet. The part stays buffered and lastRequest is not moved, so a
            // half-sent line still runs into the idle limit.
            if (line.error().kind == SocketError::Kind::timedOut)
                return true;
            if (m_problem)
                m_problem(line.error());
            // A refused line is answered like any other bad message before the connection ends.
            if (line.error().kind == SocketError::Kind::lineTooLong) {
                [[maybe_unused]] const auto written =
                    channel.writeLine(RemoteResponse::failure(0, line.error().description()).line());
            }
            return false;
        }
        if (!*line)
            return false;
        // Any whole line counts, even a malformed one. The idle time runs from here, not from the
        // answer.
        client.lastRequest = now();
        const auto request = RemoteRequest::fromLine(**line);
        // Without a readable request there is no id to repeat, so the answer carries 0; the
        // connection stays open.
        const RemoteResponse response =
            request ? m_handler(*request) : RemoteResponse::failure(0, request.error());
        if (const auto written = channel.writeLine(response.line()); !written) {
            if (m_problem)
                m_problem(written.error());
            return false;
        }
    }
    return false;
}

} // namespace brindlet
