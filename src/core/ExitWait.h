#pragma once

#include <QFuture>
#include <chrono>
#include <functional>

namespace brindlet {

// Waiting, at launch, for the copy of the application that started this one to end.
struct ExitWait {
    enum class Result { exited, timedOut };

    using TimePoint = std::chrono::steady_clock::time_point;
    // Whether the process still runs; the real test is kill(pid, 0) == 0.
    std::function<bool(qint64 pid)> isRunning;
    std::function<TimePoint()> now;
    std::function<void(TimePoint)> sleepUntil;

    static constexpr std::chrono::milliseconds pollInterval{50};

    // Tests the process every 50 ms until it is gone or `limit` has passed; with a limit of zero
    // it tests once. An id below 2 or our own id is no other process and reads as exited.
    Result waitForExit(qint64 pid, std::chrono::milliseconds limit) const;

    // The real process test and the steady clock.
    static ExitWait system();
    // system().waitForExit on a task of its own.
    static QFuture<Result> waitInBackground(qint64 pid, std::chrono::milliseconds limit);
};

} // namespace brindlet
