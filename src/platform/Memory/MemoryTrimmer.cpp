#include "platform/Memory/MemoryTrimmer.h"

#include "core/FreedMemory.h"
#include "core/Timers/Clock.h"

namespace brindlet {

MemoryTrimmer::MemoryTrimmer(Clock& clock, std::unique_ptr<MemoryPressure> pressure,
                             std::function<void()> emptyCaches)
    : m_clock(clock), m_pressure(std::move(pressure)), m_emptyCaches(std::move(emptyCaches)) {}

void MemoryTrimmer::start() {
    if (m_pressure)
        m_pressure->start([this] { trim(); });
}

void MemoryTrimmer::panelStateChanged(bool closed) {
    // Any later change ends the wait, so the panel is still closed when it runs out.
    m_timer.stop();
    if (closed)
        m_timer = m_clock.schedule(delayAfterClosing, false, delayTolerance, [this] { trim(); });
}

void MemoryTrimmer::trim() {
    if (m_emptyCaches)
        m_emptyCaches();
    giveBackFreedMemory();
    ++m_trims;
}

} // namespace brindlet
