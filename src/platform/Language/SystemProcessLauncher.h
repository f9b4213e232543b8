#pragma once

#include "platform/Language/ProcessLauncher.h"

#include <QHash>

namespace brindlet {

// Detached processes through QProcess; ended with SIGTERM.
class SystemProcessLauncher final : public ProcessLauncher {
public:
    std::expected<qint64, Failure> start(const QString& program, const QStringList& arguments) override;
    bool isRunning(qint64 pid) const override;
    void terminate(qint64 pid) override;

private:
    // What each started process runs, so that a process id reused by another program is left alone.
    QHash<qint64, QString> m_programs;
};

} // namespace brindlet
