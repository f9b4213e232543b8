#include "core/Timers/ManualClock.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace brindlet {

struct ManualClock::State {
    struct Entry {
        double due;
        double interval;
        bool repeats;
        std::function<void()> fire;
    };
    double now;
    // The wall time at `now` == wallAt; unset: the real time, moved along by advance().
    QDateTime wall;
    double wallAt = 0;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, Entry> timers; // by id, so equal due times fire in scheduling order
};

ManualClock::ManualClock(double start) : m_state(std::make_shared<State>()) {
    m_state->now = start;
    m_state->wallAt = start;
}

ManualClock::~ManualClock() = default;

double ManualClock::now() const {
    return m_state->now;
}

QDateTime ManualClock::wallTime() const {
    const QDateTime base = m_state->wall.isValid() ? m_state->wall : QDateTime::currentDateTimeUtc();
    return base.addMSecs(qint64((m_state->now - m_state->wallAt) * 1000.0 + 0.5));
}

void ManualClock::setWallTime(const QDateTime& time) {
    m_state->wall = time.toUTC();
    m_state->wallAt = m_state->now;
}

TimerHandle ManualClock::schedule(double seconds, bool repeats, double, std::function<void()> fire) {
    const double interval = std::max(0.0, seconds);
    // A repeating timer of no interval would fire forever within one advance().
    const std::uint64_t id = m_state->nextId++;
    m_state->timers.emplace(
        id, State::Entry{m_state->now + interval, interval, repeats && interval > 0, std::move(fire)});
    std::weak_ptr<State> weak = m_state;
    return TimerHandle([weak, id] {
        if (auto state = weak.lock())
            state->timers.erase(id);
    });
}

void ManualClock::advance(double seconds) {
    const std::shared_ptr<State> state = m_state;
    const double target = state->now + std::max(0.0, seconds);
    for (;;) {
        auto next =
            std::min_element(state->timers.begin(), state->timers.end(), [](const auto& a, const auto& b) {
                return a.second.due < b.second.due || (a.second.due == b.second.due && a.first < b.first);
            });
        if (next == state->timers.end() || next->second.due > target)
            break;
        state->now = next->second.due;
        // Copy: the callback may stop its own timer or schedule others.
        std::function<void()> fire = next->second.fire;
        if (next->second.repeats)
            next->second.due += next->second.interval;
        else
            state->timers.erase(next);
        fire();
    }
    state->now = target;
}

int ManualClock::pendingTimers() const {
    return int(m_state->timers.size());
}

} // namespace brindlet
