#pragma once

#include "core/ExitWait.h"
#include "core/Timers/TimerHandle.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <optional>

namespace brindlet {

class Clock;
class ProcessLauncher;

// Starts a new copy of the application that waits until this one has ended, then quits this one.
// Main thread only.
class AppRelauncher {
    Q_DECLARE_TR_FUNCTIONS(AppRelauncher)

public:
    struct Process {
        QString program;       // this executable
        QStringList arguments; // this process's command line, the program path first
        qint64 pid;            // this process's id
        static Process current();
    };

    // `quit` asks the application to quit (through its usual save on quit).
    AppRelauncher(ProcessLauncher& launcher, Clock& clock, std::function<void()> quit,
                  Process process = Process::current());

    static constexpr double quitDelay = 0.05;

    // Starts the new copy; once it runs, quits this process 0.05 s later. A failure is logged
    // and shown, and this process goes on.
    void relaunch(bool forLanguage);
    // Ends the copy the last relaunch started, when it still runs (the user called off the quit).
    void cancelReplacement();
    std::optional<qint64> replacement() const { return m_replacement; }

    // The new copy's side: waits for the copy before it, polling every 50 ms.
    static QFuture<ExitWait::Result> waitForExit(qint64 pid, std::chrono::milliseconds limit) {
        return ExitWait::waitInBackground(pid, limit);
    }

private:
    ProcessLauncher& m_launcher;
    Clock& m_clock;
    std::function<void()> m_quit;
    Process m_process;
    std::optional<qint64> m_replacement;
    TimerHandle m_quitTimer;
};

} // namespace brindlet
