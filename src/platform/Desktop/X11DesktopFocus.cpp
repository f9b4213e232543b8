#include "platform/Desktop/X11DesktopFocus.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace brindlet {

std::optional<FrontWindow> X11DesktopFocus::frontmostOther() const {
    if (!m_windows.isValid())
        return std::nullopt;
    const quint32 window = m_windows.activeWindow();
    if (!window || m_windows.isOwn(window))
        return std::nullopt;
    return FrontWindow{window, m_windows.pidOf(window)};
}

bool X11DesktopFocus::ownProcessFrontmost() const {
    return m_windows.isValid() && m_windows.isOwn(m_windows.activeWindow());
}

bool X11DesktopFocus::applicationActive() const {
    return m_windows.isValid() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool X11DesktopFocus::holdsKeyboard(const QWidget& window) const {
    const QWindow* handle = window.windowHandle();
    if (!m_windows.isValid() || !handle)
        return false;
    xcb_connection_t* connection = m_windows.connection();
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply)
        return false;
    // The window's handle, not QWidget::winId(), which can name a native window since replaced.
    const bool held = reply->focus == xcb_window_t(handle->winId());
    free(reply);
    return held;
}

bool X11DesktopFocus::activate(const FrontWindow& window) {
    const quint32 id = quint32(window.window);
    if (!m_windows.isValid() || !m_windows.exists(id))
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = m_windows.atom("_NET_ACTIVE_WINDOW");
    // Source 2 (a pager-like request on the user's behalf): window managers' focus-stealing
    // prevention lets these through.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = 0;
    xcb_connection_t* connection = m_windows.connection();
    xcb_send_event(connection, 0, m_windows.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

void X11DesktopFocus::activateOwn(QWidget& window, quint32 userTime) {
    window.raise();
    window.activateWindow();
    if (!m_windows.isValid() || userTime == 0)
        return;
    // Qt asks with the time of the last event it handled itself, which a grabbed hot key's press
    // is not: ask again with the time of the user's own key press, so that focus-stealing
    // prevention lets the window have the keyboard.
    const auto id = quint32(window.winId());
    xcb_connection_t* connection = m_windows.connection();
    if (const quint32 userTimeAtom = m_windows.atom("_NET_WM_USER_TIME"))
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, userTimeAtom, XCB_ATOM_CARDINAL, 32, 1,
                            &userTime);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = m_windows.atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // an application's request
    message.data.data32[1] = userTime;
    message.data.data32[2] = m_windows.activeWindow();
    xcb_send_event(connection, 0, m_windows.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace brindlet
