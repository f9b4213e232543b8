#pragma once

#include "core/Timers/Clock.h"

#include <memory>

namespace brindlet {

// A clock whose time moves only through advance(): timers fire in due order, each at its exact
// due time (tolerances are ignored). Used by tests and the test mode; main thread only.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1000.0);
    ~ManualClock() override;

    double now() const override;
    // The real time (or the one set), moved along by advance().
    QDateTime wallTime() const override;
    void setWallTime(const QDateTime& time);
    TimerHandle schedule(double seconds, bool repeats, double tolerance, std::function<void()> fire) override;

    // Moves the time forward, firing every timer that falls due on the way.
    void advance(double seconds);
    // Timers scheduled and not yet stopped or fired.
    int pendingTimers() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace brindlet
