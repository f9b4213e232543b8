#pragma once

#include <QString>
#include <QStringList>
#include <expected>

namespace brindlet {

// Starts a copy of a program with an argument list (never through a shell) and can end it later.
class ProcessLauncher {
public:
    struct Failure {
        QString name;        // readable, for the log: "QProcess::FailedToStart"
        QString description; // localized
    };

    virtual ~ProcessLauncher() = default;
    virtual std::expected<qint64, Failure> start(const QString& program, const QStringList& arguments) = 0;
    // Whether the process still runs (and is still the program that was started).
    virtual bool isRunning(qint64 pid) const = 0;
    // Asks the process to end.
    virtual void terminate(qint64 pid) = 0;
};

} // namespace brindlet
