#pragma once

#include <memory>

namespace brindlet {

class Clock;

// How long the user has left the keyboard and pointing devices alone.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    virtual double secondsSinceLastInput() const = 0;

    // The X server's idle time where the XScreenSaver extension answers, else the time since the
    // last input this application itself received.
    static std::unique_ptr<IdleSource> make(Clock& clock);
};

} // namespace brindlet
