/*
 * Carries remote requests from the server's thread to the main thread and the replies back.
 * start() builds the server with a callback that queues each request on this object's event loop,
 * where RemoteCommands answers it while the server's thread waits. The wait ends with the answer,
 * at the deadline, or once the destructor has raised m_stopping.
 */
#include "app/RemoteControl.h"

#include "app/AppController.h"
#include "core/Log.h"
#include "remote/RemoteEndpoint.h"
#include "remote/RemoteServer.h"

#include <chrono>
#include <future>
#include <unistd.h>

namespace brindlet {

RemoteControl::RemoteControl(AppController& app, QObject* parent)
    : QObject(parent), m_app(app), m_commands(app) {}

RemoteControl::~RemoteControl() {
    // Raised before stop(), so that a request still waiting for the main thread, which is busy
    // here, gives up at its next 50 ms check.
    m_stopping = true;
    if (m_server)
        m_server->stop();
}

bool RemoteControl::start(const QString& runtimeFolder) {
    const std::string path = RemoteEndpoint::socketPath(m_app.buildInfo().bundleIdentifier.toStdString(),
                                                        runtimeFolder.toStdString());
    m_server = std::make_unique<RemoteServer>(
        path, RemoteServer::Options{::geteuid()},
        [this](const RemoteRequest& request) { return answerFromMainThread(request); },
        [](const SocketError& error) {
            qCWarning(Log::app()).noquote()
                << "Remote control:" << QString::fromStdString(error.description());
        });
    if (const auto started = m_server->start(); !started) {
        qCWarning(Log::app()).noquote()
            << "No remote control:" << QString::fromStdString(started.error().description());
        // With no server left, socketPath() returns an empty string.
        m_server.reset();
        return false;
    }
    qCInfo(Log::app()).noquote() << "Remote control at" << QString::fromStdString(path);
    return true;
}

QString RemoteControl::socketPath() const {
    return m_server ? QString::fromStdString(m_server->path()) : QString();
}

RemoteResponse RemoteControl::answerFromMainThread(const RemoteRequest& request) {
    // Shared with the queued call, which may run after this wait has timed out: giving up does not
    // cancel the command, and its late result still needs a promise to land in.
    auto promise = std::make_shared<std::promise<RemoteResponse>>();
    std::future<RemoteResponse> answer = promise->get_future();
    QMetaObject::invokeMethod(
        this, [this, promise, request] { promise->set_value(m_commands.answer(request)); },
        Qt::QueuedConnection);
    // Waits in small steps, so that a main thread that is ending this object is not held up.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration<double>(answerSeconds);
    while (answer.wait_for(milliseconds(50)) != std::future_status::ready) {
        if (m_stopping || steady_clock::now() >= deadline)
            return RemoteResponse::failure(request.id, "No answer in time");
    }
    return answer.get();
}

} // namespace brindlet
