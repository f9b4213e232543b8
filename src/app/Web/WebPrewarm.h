#pragma once

#include "core/Timers/TimerHandle.h"

#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class MemoryPressure;
class UserIdle;

// Makes what the first drop-down will need of the web engine before the user asks for it: once the
// tray is ready, the user has been idle a moment and the system has not been short of memory for a
// while. Main thread only.
class WebPrewarm {
public:
    // Seconds after start before the idle wait begins (after the settings window's prewarm, so the
    // two do not fall in one moment), the idle time it waits for, and how long after the last
    // memory-pressure report it holds back.
    static constexpr double delayAfterStart = 10;
    static constexpr double idleSeconds = 3;
    static constexpr double calmAfterPressure = 60;

    // `wanted` answers whether anything is left to warm (false ends the wait for good); `work` does it.
    WebPrewarm(Clock& clock, UserIdle& idle, std::unique_ptr<MemoryPressure> pressure,
               std::function<bool()> wanted, std::function<void()> work);
    ~WebPrewarm();

    // Starts the wait; `work` runs at most once.
    void start();
    bool done() const { return m_done; }

private:
    bool ready();

    Clock& m_clock;
    UserIdle& m_idle;
    std::unique_ptr<MemoryPressure> m_pressure;
    std::function<bool()> m_wanted;
    std::function<void()> m_work;
    std::optional<double> m_lastPressure;
    TimerHandle m_delay;
    bool m_done = false;
};

} // namespace brindlet
