#pragma once

#include <QPoint>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace brindlet::test {

// The user's pointer, through XTest on a display connection of the test's own, as if the user
// (of another application, even) moved, clicked or scrolled.
class XTestPointer {
public:
    XTestPointer() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestPointer() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    void moveTo(const QPoint& point) {
        XTestFakeMotionEvent(m_display, 0, point.x(), point.y(), CurrentTime);
        XSync(m_display, False);
    }
    // The left button goes down or up.
    void button(bool down) { press(1, down); }
    // The right button goes down or up.
    void rightButton(bool down) { press(3, down); }
    // Button 5: the wheel turned toward the user; button 4: away from the user.
    void wheelDown() {
        press(5, true);
        press(5, false);
    }
    void wheelUp() {
        press(4, true);
        press(4, false);
    }

private:
    void press(unsigned button, bool down) {
        XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
        XSync(m_display, False);
    }

    Display* m_display;
};

} // namespace brindlet::test
