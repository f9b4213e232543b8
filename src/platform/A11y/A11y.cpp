/*
 * Turns announcement requests into alerts for the screen reader, at once or through a timer. Both
 * the check for a running reader and the posting go through one replaceable set of services, which
 * starts as the desktop's. Delayed texts wait in a shared list that owns their timers, and
 * installing other services empties that list first.
 */
#include "platform/A11y/A11y.h"

#include "core/Timers/Clock.h"
#include "core/Timers/MainClock.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <list>
#include <memory>

namespace brindlet::A11y {
namespace {

// A delayed announcement. Its callback only sets `done`; the entry, with its timer handle, is
// removed by a later call to announce, not from inside the running callback.
struct Pending {
    TimerHandle timer;
    bool done = false;
};

Services& services() {
    static Services installed = desktopServices();
    return installed;
}

// A list rather than a vector: callbacks hold the address of their entry's `done`, which must not
// move when other entries come or go.
std::list<Pending>& pending() {
    static std::list<Pending> timers;
    return timers;
}

// Qt 6.4 has no announcement event: an alert raised by a hidden, named object of ours is the
// nearest the accessibility bridge carries to the screen reader.
void postAlert(const QString& text) {
    // Created on first use, and again should the widget have been deleted, since the QPointer then
    // reads as null.
    static QPointer<QWidget> announcer;
    if (!announcer) {
        announcer = new QWidget;
        announcer->setObjectName(QStringLiteral("a11y.announcer"));
    }
    announcer->setAccessibleName(text);
    QAccessibleEvent event(announcer.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void announce(const QString& text, double delaySeconds) {
    const Services& current = services();
    if (text.isEmpty() || !current.screenReaderRunning || !current.screenReaderRunning())
        return;
    pending().remove_if([](const Pending& each) { return each.done; });
    // Without a clock there is nothing to wait on, so even a delayed text is posted at once.
    if (delaySeconds <= 0 || !current.clock) {
        current.post(text);
        return;
    }
    Pending& entry = pending().emplace_back();
    entry.timer = current.clock->schedule(delaySeconds, false, 0, [text, done = &entry.done] {
        *done = true;
        services().post(text);
    });
}

// Pending timers were scheduled on the old services' clock, so they are dropped before those
// services are replaced.
void install(Services installed) {
    pending().clear();
    services() = std::move(installed);
}

Services desktopServices() {
    return Services{[] { return QAccessible::isActive(); }, postAlert, &MainClock::shared()};
}

} // namespace brindlet::A11y
