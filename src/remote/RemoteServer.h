#pragma once

#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"
#include "remote/SocketError.h"

#include <atomic>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>

namespace brindlet {

class LineChannel;

// Serves remote requests on a thread of its own, to a bounded number of connections at once; a
// connection beyond the bound closes the one silent the longest. Each request line is answered
// by the handler (called on that thread, one request at a time), a malformed or too long one
// with an error. A connection that sends no whole request for `idleSeconds` is closed, so a
// half-sent line holds up no one.
class RemoteServer {
public:
    using Handler = std::function<RemoteResponse(const RemoteRequest&)>;
    using Problem = std::function<void(const SocketError&)>;

    struct Options {
        uid_t user;                     // the one user whose connections are served
        double idleSeconds = 30;        // per connection
        double writeSeconds = 5;        // per answer
        std::size_t maximumClients = 8; // served at once
        // Seconds of a monotonic clock for the idle time-outs; none: the steady clock.
        std::function<double()> clock = {};
    };

    RemoteServer(std::string path, Options options, Handler handler, Problem problem = {});
    // Stops and removes the socket.
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // Prepares the folder of the path, listens and starts the thread.
    std::expected<void, SocketError> start();
    void stop();
    // The clock was set on: the idle time-outs are looked at again now.
    void clockMoved();

    const std::string& path() const { return m_path; }

private:
    struct Client;

    void run();
    double now() const;
    void wake();
    // Answers the whole lines that have come; false once the connection is to be closed.
    bool serve(Client& client);

    const std::string m_path;
    const Options m_options;
    const Handler m_handler;
    const Problem m_problem;
    int m_listening = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

} // namespace brindlet
