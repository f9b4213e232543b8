#include "core/Timers/MinuteTick.h"

#include "core/Timers/Clock.h"

#include <algorithm>

namespace brindlet {

namespace {

// Just past the turn, so a timer that fires a little early still finds the new minute.
constexpr double pastTurn = 0.05;

} // namespace

MinuteTick::MinuteTick(Clock& clock, std::function<void()> tick, int periodSeconds,
                       std::function<QDateTime()> wallTime)
    : m_clock(clock), m_tick(std::move(tick)), m_period(std::max(1, periodSeconds)),
      m_wallTime(std::move(wallTime)) {}

double MinuteTick::secondsToTurn(qint64 msecsSinceEpoch, int periodSeconds) {
    const qint64 period = qint64(periodSeconds) * 1000;
    const qint64 into = ((msecsSinceEpoch % period) + period) % period;
    return double(period - into) / 1000.0;
}

void MinuteTick::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_timer.stop();
        return;
    }
    // Shown again: whatever minutes passed while hidden show at once.
    arm();
    m_tick();
}

void MinuteTick::arm() {
    const QDateTime now = m_wallTime ? m_wallTime() : m_clock.wallTime();
    const double wait = secondsToTurn(now.toMSecsSinceEpoch(), m_period) + pastTurn;
    // Precise: a coarse timer may fire seconds early, before the turn.
    m_timer = m_clock.schedule(wait, false, 0, [this] {
        if (!m_active)
            return;
        arm();
        m_tick();
    });
}

} // namespace brindlet
