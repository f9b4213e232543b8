/*
 * Polls a process until it ends or a deadline passes; the process test, the clock and the sleep
 * are functions, which system() fills with the real ones.
 */
#include "core/ExitWait.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <signal.h>
#include <thread>

namespace brindlet {

ExitWait::Result ExitWait::waitForExit(qint64 pid, std::chrono::milliseconds limit) const {
    // kill() takes 0 and negative ids for groups of processes, so they must not reach the test.
    if (pid <= 1 || pid == QCoreApplication::applicationPid())
        return Result::exited;
    const TimePoint deadline = now() + limit;
    while (now() < deadline) {
        if (!isRunning(pid))
            return Result::exited;
        sleepUntil(now() + pollInterval);
    }
    // The process may have ended during the last sleep, so it is tested once more.
    return isRunning(pid) ? Result::timedOut : Result::exited;
}

ExitWait ExitWait::system() {
    return ExitWait{
        [](qint64 pid) { return ::kill(pid_t(pid), 0) == 0; },
        [] { return std::chrono::steady_clock::now(); },
        [](TimePoint until) { std::this_thread::sleep_until(until); },
    };
}

QFuture<ExitWait::Result> ExitWait::waitInBackground(qint64 pid, std::chrono::milliseconds limit) {
    return QtConcurrent::run([pid, limit] { return system().waitForExit(pid, limit); });
}

} // namespace brindlet
