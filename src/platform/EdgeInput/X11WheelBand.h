#pragma once

#include "platform/EdgeInput/EdgeInput.h"

#include <QList>
#include <QRect>
#include <memory>

namespace brindlet {

// Keeps the wheel steps that the edge sensor acts on, over strips at the top edges, from every
// other window, as a top bar that never scrolls would. A synchronous passive grab of those wheel
// buttons on the root window holds each such step for a moment: one over a strip that the
// sensor takes is dropped, any other is replayed to the window under the pointer as if nothing
// had been there. Nothing lies over the strips, so motion, clicks and drags there are never
// touched. Runs on a display connection and a thread of its own: a held step is answered at once
// whatever the GUI thread does, and ending the connection releases whatever it holds. Qt's
// coordinates are taken as the X server's (no scaling).
class X11WheelBand {
public:
    X11WheelBand();
    ~X11WheelBand();
    X11WheelBand(const X11WheelBand&) = delete;
    X11WheelBand& operator=(const X11WheelBand&) = delete;

    // Takes `steps` over `strips` (none: takes nothing). False, with the reason in the log, when
    // the display offers no way to do it.
    bool cover(const QList<QRect>& strips, const WheelSteps& steps);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    bool m_failed = false;
};

} // namespace brindlet
