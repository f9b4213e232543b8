#include "remote/RemoteServer.h"

#include "remote/LineChannel.h"
#include "remote/RemoteEndpoint.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brindlet {

RemoteServer::RemoteServer(std::string path, Options options, Handler handler, Problem problem)
    : m_path(std::move(path)), m_options(options), m_handler(std::move(handler)),
      m_problem(std::move(problem)) {}

RemoteServer::~RemoteServer() {
    stop();
}

std::expected<void, SocketError> RemoteServer::start() {
    const std::size_t slash = m_path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const auto folder = RemoteEndpoint::prepareFolder(m_path.substr(0, slash));
        if (!folder)
            return folder;
    }
    const auto listening = LineChannel::listen(m_path);
    if (!listening)
        return std::unexpected(listening.error());
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        const int number = errno;
        ::close(*listening);
        ::unlink(m_path.c_str());
        return std::unexpected(SocketError::system("pipe", number));
    }
    m_listening = *listening;
    m_thread = std::thread([this] { run(); });
    return {};
}

void RemoteServer::stop() {
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &wake, 1);
    {
        const std::lock_guard lock(m_current);
        if (m_channel)
            m_channel->shutDown();
    }
    m_thread.join();
    ::close(m_listening);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_listening = -1;
    ::unlink(m_path.c_str());
}

void RemoteServer::run() {
    while (!m_stopping) {
        pollfd waiting[2] = {{m_listening, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            if (m_problem)
                m_problem(SocketError::system("poll", errno));
            return;
        }
        if (m_stopping || (waiting[1].revents & POLLIN))
            return;
        auto channel = LineChannel::accept(m_listening, m_options.user);
        if (!channel) {
            if (m_problem)
                m_problem(channel.error());
            continue;
        }
        {
            const std::lock_guard lock(m_current);
            if (m_stopping)
                return;
            m_channel = channel->get();
        }
        serve(**channel);
        const std::lock_guard lock(m_current);
        m_channel = nullptr;
    }
}

void RemoteServer::serve(LineChannel& channel) {
    if (!channel.setReadTimeout(m_options.idleSeconds) || !channel.setWriteTimeout(m_options.writeSeconds))
        return;
    while (!m_stopping) {
        const auto line = channel.readLine();
        if (!line) {
            if (m_problem && line.error().kind != SocketError::Kind::timedOut)
                m_problem(line.error());
            return;
        }
        if (!*line)
            return;
        const auto request = RemoteRequest::fromLine(**line);
        const RemoteResponse response =
            request ? m_handler(*request) : RemoteResponse::failure(0, request.error());
        if (const auto written = channel.writeLine(response.line()); !written) {
            if (m_problem)
                m_problem(written.error());
            return;
        }
    }
}

} // namespace brindlet
