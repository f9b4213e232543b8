#pragma once

#include <QGuiApplication>
#include <QList>
#include <QTest>
#include <cstdlib>

#include <xcb/xcb.h>

namespace brindlet::test {

// The test's own connection to the X server, as Qt opened it.
inline xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline xcb_window_t rootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

inline xcb_atom_t atomNamed(const char* name) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t value = atom ? atom->atom : 0;
    std::free(atom);
    return value;
}

// A property of 32-bit values (cardinals, windows, atoms); empty when the window has none.
inline QList<quint32> cardinals(quint64 window, const char* property, xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, xcb_window_t(window), atomNamed(property), type, 0, 1024), nullptr);
    QList<quint32> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// A client message to the window manager, about `window`, as pagers and taskbars send them.
inline void tellWindowManager(const char* type, xcb_window_t window, quint32 value) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atomNamed(type);
    message.data.data32[0] = value;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection());
}

// Takes off the root window what a window manager that has ended leaves there: the check window
// by which the next one (or a program) would take it for running, the windows it named active and
// listed, and its desktops. The next test finds the X server as a fresh one.
inline void forgetWindowManager() {
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW",
                             "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_NUMBER_OF_DESKTOPS",
                             "_NET_CURRENT_DESKTOP", "_NET_DESKTOP_NAMES", "_NET_DESKTOP_VIEWPORT",
                             "_NET_DESKTOP_GEOMETRY", "_NET_WORKAREA", "_OB_THEME", "_OB_VERSION"})
        xcb_delete_property(connection(), rootWindow(), atomNamed(name));
    std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
}

// The window manager has handled every event that reached it before this call: it answers a
// request for a window's frame extents, and handles its events in order. One still starting up
// answers only once it is done, after it has set the keyboard focus of its own; one that has only
// just taken the screen may not hear a request yet, so the request is sent until it answers.
inline bool windowManagerCaughtUp() {
    xcb_connection_t* c = connection();
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, rootWindow(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const bool answered = QTest::qWaitFor(
        [probe] {
            tellWindowManager("_NET_REQUEST_FRAME_EXTENTS", probe, 0);
            return cardinals(probe, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4;
        },
        10000);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return answered;
}

} // namespace brindlet::test
