#pragma once

#include <functional>
#include <utility>

namespace brindlet {

// A scheduled timer; destroying or resetting the handle stops it. Move-only.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::function<void()> stop) : m_stop(std::move(stop)) {}
    TimerHandle(TimerHandle&& other) noexcept : m_stop(std::exchange(other.m_stop, {})) {}
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { stop(); }

    // Stops the timer; a timer that has already fired or stopped is left alone.
    void stop();
    explicit operator bool() const { return bool(m_stop); }

private:
    std::function<void()> m_stop;
};

} // namespace brindlet
