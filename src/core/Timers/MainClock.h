#pragma once

#include "core/Timers/Clock.h"

namespace brindlet {

// The real clock: steady time and main-thread QTimers (coarse when the tolerance is not zero).
class MainClock final : public Clock {
public:
    double now() const override;
    TimerHandle schedule(double seconds, bool repeats, double tolerance, std::function<void()> fire) override;

    // The process's one instance.
    static MainClock& shared();
};

} // namespace brindlet
