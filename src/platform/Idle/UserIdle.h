#pragma once

#include "core/Timers/TimerHandle.h"

#include <cstdint>
#include <functional>
#include <map>

namespace brindlet {

class Clock;
class IdleSource;

// Runs work once the user has been idle long enough at a moment the condition holds, checking
// again every second until then. Main thread only; waits end with this object.
class UserIdle {
public:
    UserIdle(Clock& clock, const IdleSource& source) : m_clock(clock), m_source(source) {}

    // Runs `work` at once when the user has been idle `seconds` and `when` answers true (the
    // condition is not asked while the user is active), else checks again a second later.
    void after(double seconds, std::function<bool()> when, std::function<void()> work);

    int pendingWaits() const { return int(m_waits.size()); }

private:
    Clock& m_clock;
    const IdleSource& m_source;
    std::uint64_t m_nextWait = 0;
    std::map<std::uint64_t, TimerHandle> m_waits;
};

} // namespace brindlet
