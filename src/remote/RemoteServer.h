#pragma once

#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"
#include "remote/SocketError.h"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace brindlet {

class LineChannel;

// Serves remote requests on a thread of its own, one connection at a time: each request line is
// answered by the handler (called on that thread), a malformed one with an error. A connection
// that stays silent for `idleSeconds` is closed.
class RemoteServer {
public:
    using Handler = std::function<RemoteResponse(const RemoteRequest&)>;
    using Problem = std::function<void(const SocketError&)>;

    struct Options {
        uid_t user;              // the one user whose connections are served
        double idleSeconds = 30; // per connection
        double writeSeconds = 5; // per answer
    };

    RemoteServer(std::string path, Options options, Handler handler, Problem problem = {});
    // Stops and removes the socket.
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // Prepares the folder of the path, listens and starts the thread.
    std::expected<void, SocketError> start();
    void stop();

    const std::string& path() const { return m_path; }

private:
    void run();
    void serve(LineChannel& channel);

    const std::string m_path;
    const Options m_options;
    const Handler m_handler;
    const Problem m_problem;
    int m_listening = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stopping = false;
    std::mutex m_current;
    LineChannel* m_channel = nullptr;
    std::thread m_thread;
};

} // namespace brindlet
