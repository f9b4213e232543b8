#include "app/Web/WebPrewarm.h"

#include "core/Timers/Clock.h"
#include "platform/Idle/UserIdle.h"
#include "platform/Memory/MemoryPressure.h"

namespace brindlet {

WebPrewarm::WebPrewarm(Clock& clock, UserIdle& idle, std::unique_ptr<MemoryPressure> pressure,
                       std::function<bool()> wanted, std::function<void()> work)
    : m_clock(clock), m_idle(idle), m_pressure(std::move(pressure)), m_wanted(std::move(wanted)),
      m_work(std::move(work)) {}

WebPrewarm::~WebPrewarm() = default;

void WebPrewarm::start() {
    if (m_pressure)
        m_pressure->start([this] { m_lastPressure = m_clock.now(); });
    m_delay = m_clock.schedule(delayAfterStart, false, 0, [this] {
        // The idle wait asks again every second until the work may run.
        m_idle.after(
            idleSeconds, [this] { return ready(); },
            [this] {
                if (m_done)
                    return;
                m_done = true;
                m_work();
            });
    });
}

bool WebPrewarm::ready() {
    // Nothing left to warm (the user got there first): the wait ends without work.
    if (!m_done && !m_wanted())
        m_done = true;
    if (m_done)
        return true;
    return !m_lastPressure || m_clock.now() - *m_lastPressure >= calmAfterPressure;
}

} // namespace brindlet
