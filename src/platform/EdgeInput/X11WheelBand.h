#pragma once

#include <QList>
#include <QRect>
#include <memory>

namespace brindlet {

// Input-only X windows over strips at the top edges that keep the wheel steps there from every
// other window, as a top bar that never scrolls would. A press on a band is taken by a
// synchronous passive grab: a wheel step is dropped; any other press takes the bands away and is
// replayed to the window below, so its click or drag goes on as usual. The bands stay away while
// any button is held (a drag never meets them) and come back above the other windows when all
// are up. Runs on a display connection and a thread of its own: a frozen pointer is answered at
// once whatever the GUI thread does, and ending the connection releases whatever it holds.
// Unmanaged; Qt's coordinates are taken as the X server's (no scaling).
class X11WheelBand {
public:
    X11WheelBand();
    ~X11WheelBand();
    X11WheelBand(const X11WheelBand&) = delete;
    X11WheelBand& operator=(const X11WheelBand&) = delete;

    // Lays bands over `strips` (none: takes them all away). False, with the reason in the log,
    // when the display offers no way to do it.
    bool cover(const QList<QRect>& strips);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    bool m_failed = false;
};

} // namespace brindlet
