#pragma once

#include <QList>
#include <QtGlobal>
#include <cstdlib>

#include <xcb/xcb.h>

namespace brindlet::test {

// Passive grabs of pointer buttons on the root window by another X client, as a program that
// binds the wheel with modifiers (xbindkeys, for the volume) makes them.
class XButtonGrabs {
public:
    XButtonGrabs() : m_c(xcb_connect(nullptr, nullptr)) {
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~XButtonGrabs() { xcb_disconnect(m_c); }
    XButtonGrabs(const XButtonGrabs&) = delete;
    XButtonGrabs& operator=(const XButtonGrabs&) = delete;

    bool isOpen() const { return m_root != 0; }

    // Grabs the button with exactly these modifiers; false when the server refuses, because
    // another client holds it.
    bool grab(quint8 button, quint16 modifiers) {
        const xcb_void_cookie_t cookie = xcb_grab_button_checked(
            m_c, 0, m_root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE, XCB_GRAB_MODE_ASYNC,
            XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, button, modifiers);
        xcb_generic_error_t* error = xcb_request_check(m_c, cookie);
        std::free(error);
        return error == nullptr;
    }
    void ungrab(quint8 button, quint16 modifiers) {
        xcb_ungrab_button(m_c, button, m_root, modifiers);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    // Whether another client holds the button with these modifiers now: asked by grabbing it and
    // letting go at once.
    bool heldElsewhere(quint8 button, quint16 modifiers) {
        if (!grab(button, modifiers))
            return true;
        ungrab(button, modifiers);
        return false;
    }

    // The buttons with their modifier states that this client's grabs took so far.
    const QList<QPair<quint8, quint16>>& presses() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS) {
                const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
                m_presses.append({press->detail, quint16(press->state & 0xff)});
            }
            std::free(event);
        }
        return m_presses;
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    QList<QPair<quint8, quint16>> m_presses;
};

} // namespace brindlet::test
