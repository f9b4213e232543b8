#pragma once

#include "platform/Language/ProcessLauncher.h"

#include <QList>
#include <QSet>
#include <optional>

namespace brindlet {

// Starts nothing: records what would have been started (tests and the test mode).
class InMemoryProcessLauncher final : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        qint64 pid;
    };

    std::expected<qint64, Failure> start(const QString& program, const QStringList& arguments) override {
        if (failure)
            return std::unexpected(*failure);
        const qint64 pid = nextPid++;
        starts.append({program, arguments, pid});
        running.insert(pid);
        return pid;
    }
    bool isRunning(qint64 pid) const override { return running.contains(pid); }
    void terminate(qint64 pid) override {
        if (running.remove(pid))
            terminated.append(pid);
    }

    // When set, every start fails with it.
    std::optional<Failure> failure;
    qint64 nextPid = 50000;
    QList<Start> starts;
    QSet<qint64> running;
    QList<qint64> terminated;
};

} // namespace brindlet
