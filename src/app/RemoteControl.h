#pragma once

#include "app/RemoteCommands.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

namespace brindlet {

class AppController;
class RemoteServer;

// The test copy's remote-control socket: requests arrive on the server's thread and are answered
// on the main thread, each within `answerSeconds`.
class RemoteControl : public QObject {
    Q_OBJECT

public:
    static constexpr double answerSeconds = 5;

    RemoteControl(AppController& app, QObject* parent = nullptr);
    ~RemoteControl() override;

    // Listens at "<runtime folder>/<bundle identifier>/rc.sock"; false, logged, when it cannot.
    bool start(const QString& runtimeFolder);
    QString socketPath() const;

private:
    RemoteResponse answerFromMainThread(const RemoteRequest& request);

    AppController& m_app;
    RemoteCommands m_commands;
    std::unique_ptr<RemoteServer> m_server;
    std::atomic<bool> m_stopping = false;
};

} // namespace brindlet
