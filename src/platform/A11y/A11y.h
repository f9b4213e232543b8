#pragma once

#include <QString>
#include <functional>

namespace brindlet {

class Clock;

// Spoken announcements for screen-reader users.
namespace A11y {
// Announces the text after a delay (at once for a delay of zero or less). Nothing happens for an
// empty text, or when no screen reader is running at the time of the call; once asked for while
// one runs, the announcement is posted after its delay whatever happens meanwhile.
void announce(const QString& text, double delaySeconds = 0);

// What announcing stands on; tests and the test mode install their own.
struct Services {
    std::function<bool()> screenReaderRunning;
    std::function<void(const QString&)> post;
    Clock* clock = nullptr;
};
void install(Services services);
// The desktop's own: Qt's accessibility bridge and the main clock.
Services desktopServices();
} // namespace A11y

} // namespace brindlet
