/*
 * Empties m_stop before calling it, so a stop that comes back to the same handle does not run
 * twice.
 */
#include "core/Timers/TimerHandle.h"

#include <utility>

namespace brindlet {

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        stop();
        m_stop = std::exchange(other.m_stop, {});
    }
    return *this;
}

void TimerHandle::stop() {
    if (auto stop = std::exchange(m_stop, {}))
        stop();
}

} // namespace brindlet
