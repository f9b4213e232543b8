#pragma once

#include "core/Timers/TimerHandle.h"

#include <QDateTime>
#include <functional>

namespace brindlet {

class Clock;

// Keeps texts relative to now true while their view shows: on switching on it runs `tick` at once,
// then each time the wall clock turns a period (a minute: at :00 seconds; 30 s: at :00 and :30),
// until switched off. Nothing is scheduled while off. Main thread only.
class MinuteTick {
public:
    // `wallTime`, when given, is the time the texts are made from, in place of the clock's own.
    MinuteTick(Clock& clock, std::function<void()> tick, int periodSeconds = 60,
               std::function<QDateTime()> wallTime = {});
    MinuteTick(const MinuteTick&) = delete;
    MinuteTick& operator=(const MinuteTick&) = delete;

    // A view became visible (true) or hidden (false).
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Seconds from the clock's wall time to the next turn of the period.
    static double secondsToTurn(qint64 msecsSinceEpoch, int periodSeconds);

private:
    void arm();

    Clock& m_clock;
    std::function<void()> m_tick;
    int m_period;
    std::function<QDateTime()> m_wallTime;
    bool m_active = false;
    TimerHandle m_timer;
};

} // namespace brindlet
