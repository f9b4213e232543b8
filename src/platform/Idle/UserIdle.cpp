#include "platform/Idle/UserIdle.h"

#include "core/Timers/Clock.h"
#include "platform/Idle/IdleSource.h"

namespace brindlet {

void UserIdle::after(double seconds, std::function<bool()> when, std::function<void()> work) {
    if (m_source.secondsSinceLastInput() >= seconds && when()) {
        work();
        return;
    }
    const std::uint64_t id = m_nextWait++;
    m_waits.emplace(id, m_clock.schedule(1.0, false, 0.5, [this, id, seconds, when, work] {
        // Copies first: dropping the handle may release what the timer holds.
        auto condition = when;
        auto task = work;
        m_waits.erase(id);
        after(seconds, std::move(condition), std::move(task));
    }));
}

} // namespace brindlet
