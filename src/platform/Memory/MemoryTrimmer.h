#pragma once

#include "core/Timers/TimerHandle.h"
#include "platform/Memory/MemoryPressure.h"

#include <functional>
#include <memory>

namespace brindlet {

class Clock;

// Gives memory back while nobody looks at the panel: 30 s after it closed, and at once whenever
// the system reports memory pressure. Main thread only.
class MemoryTrimmer {
public:
    // `emptyCaches` empties the image caches (thumbnails, clipboard pictures).
    MemoryTrimmer(Clock& clock, std::unique_ptr<MemoryPressure> pressure, std::function<void()> emptyCaches);

    static constexpr double delayAfterClosing = 30;
    static constexpr double delayTolerance = 5;

    // Starts listening for memory pressure.
    void start();
    // Every change of the panel's state; only a closed panel starts the wait.
    void panelStateChanged(bool closed);
    // Empties the caches and hands free memory back to the system.
    void trim();

    int trims() const { return m_trims; }

private:
    Clock& m_clock;
    std::unique_ptr<MemoryPressure> m_pressure;
    std::function<void()> m_emptyCaches;
    TimerHandle m_timer;
    int m_trims = 0;
};

} // namespace brindlet
