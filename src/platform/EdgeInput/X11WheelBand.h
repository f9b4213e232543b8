#pragma once

#include "platform/EdgeInput/EdgeInput.h"

#include <QList>
#include <QRect>
#include <functional>
#include <memory>

class QObject;

namespace brindlet {

// Keeps the wheel steps that the edge sensor acts on, over strips at the top edges, from every
// other window, as a top bar that never scrolls would. While the pointer is over a strip, and
// only then, it holds passive grabs of exactly those steps on the root window: the wheel buttons
// unmodified, or with the one modifier that picks a profile, each also with Caps Lock and Num
// Lock. The grabs are asynchronous, so the pointer never waits for this process: every other
// step, every other modifier and all motion, clicks and drags reach the windows as always, also
// while Brindlet is stopped. (Stopped while the pointer is over a strip, it keeps those few
// steps wherever the pointer goes until it runs again.) Runs on a display connection and a
// thread of its own, which follows the pointer by its raw motion, so a busy GUI thread changes
// nothing; ending the connection releases the grabs. Qt's coordinates are taken as the X
// server's (no scaling).
class X11WheelBand {
public:
    // `refusedChanged` runs on `receiver`'s thread whenever it turns out that another program
    // holds steps the band needs (true: those steps also reach the windows there), or no longer.
    X11WheelBand(QObject* receiver, std::function<void(bool refused)> refusedChanged);
    ~X11WheelBand();
    X11WheelBand(const X11WheelBand&) = delete;
    X11WheelBand& operator=(const X11WheelBand&) = delete;

    // Takes `steps` over `strips` (none: takes nothing). False, with the reason in the log, when
    // the display offers no way to do it.
    bool cover(const QList<QRect>& strips, const WheelSteps& steps);

private:
    struct Worker;
    QObject* m_receiver;
    std::function<void(bool)> m_refusedChanged;
    std::unique_ptr<Worker> m_worker;
    bool m_failed = false;
};

} // namespace brindlet
