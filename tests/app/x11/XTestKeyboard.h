#pragma once

#include <QList>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace brindlet::test {

// The user's keyboard, through XTest on a display connection of the test's own: the keys go
// wherever the X server sends them, global grabs included.
class XTestKeyboard {
public:
    XTestKeyboard() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestKeyboard() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    // Presses the keys (keysyms) in order and lets them go in reverse order.
    void chord(const QList<KeySym>& keys) {
        for (KeySym key : keys)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), True, CurrentTime);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *key), False, CurrentTime);
        XSync(m_display, False);
    }

    // Presses or lets go of one key (a keysym), as a finger held on a modifier.
    void hold(KeySym key, bool down) {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), down ? True : False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

} // namespace brindlet::test
