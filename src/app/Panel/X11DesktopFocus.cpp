/*
 * Finds which window has the keyboard on an X11 desktop and asks the window manager to hand it to
 * another. make() yields an object only when there is a valid X session, so the methods rely on a
 * working connection and ask X11Windows anew on each call.
 */
#include "app/Panel/X11DesktopFocus.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace brindlet {

std::unique_ptr<X11DesktopFocus> X11DesktopFocus::make() {
    const X11Windows windows = X11Windows::session();
    if (!windows.isValid())
        return nullptr;
    return std::unique_ptr<X11DesktopFocus>(new X11DesktopFocus(windows));
}

std::optional<FrontWindow> X11DesktopFocus::frontmostOther() const {
    const quint32 window = m_windows.activeWindow();
    // Zero means that no window is active; one of our own is no "other" window either, so both
    // give an empty result.
    if (!window || m_windows.isOwn(window))
        return std::nullopt;
    return FrontWindow{window, m_windows.pidOf(window)};
}

bool X11DesktopFocus::ownProcessFrontmost() const {
    return m_windows.isOwn(m_windows.activeWindow());
}

bool X11DesktopFocus::applicationActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool X11DesktopFocus::activate(const FrontWindow& window) {
    const quint32 id = quint32(window.window);
    // A remembered window may have closed since. True means only that the request was sent.
    if (!m_windows.exists(id))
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
    // xcb buffers requests, so without the flush the message could wait unsent.
    xcb_flush(connection);
    return true;
}

} // namespace brindlet
