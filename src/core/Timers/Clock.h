#pragma once

#include "core/Timers/TimerHandle.h"

#include <QDateTime>
#include <functional>

namespace brindlet {

// Monotonic time and timers on the main thread. The application uses MainClock; tests and the
// test mode use ManualClock, whose time moves only when told to.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds on a monotonic scale; only differences mean anything.
    virtual double now() const = 0;

    // The date and time now (UTC), for texts relative to it; it moves with now().
    virtual QDateTime wallTime() const { return QDateTime::currentDateTimeUtc(); }

    // Runs `fire` on the main thread after `seconds` (and every `seconds` when `repeats`).
    // A tolerance above zero lets the timer fire late by up to that much, to save wake-ups.
    virtual TimerHandle schedule(double seconds, bool repeats, double tolerance,
                                 std::function<void()> fire) = 0;
};

} // namespace brindlet
