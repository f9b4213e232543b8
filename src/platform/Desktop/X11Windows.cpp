/*
 * Answers questions about X windows by asking the server and waiting for each reply. session()
 * finds Qt's connection and root, and the other calls use that pair, so isValid() must hold before
 * they are made. Activity and process id both go through cardinalProperty(), with atom() supplying
 * the property.
 */
#include "platform/Desktop/X11Windows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace brindlet {

namespace {
// Reads one 32-bit value. An unknown atom, a vanished window, or a property that is absent or of
// another type all give 0.
quint32 cardinalProperty(xcb_connection_t* connection, quint32 window, quint32 property, quint32 type) {
    if (!property)
        return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr);
    quint32 value = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const quint32*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}
} // namespace

X11Windows X11Windows::session() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return X11Windows(nullptr, 0);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return X11Windows(nullptr, 0);
    return X11Windows(connection, screens.data->root);
}

// The 1 means look up only: a name that no client has interned gives 0, which cardinalProperty()
// answers without asking the server.
quint32 X11Windows::atom(const QByteArray& name) const {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 1, quint16(name.size()), name.constData()), nullptr);
    const quint32 atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

quint32 X11Windows::activeWindow() const {
    return cardinalProperty(m_connection, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
}

qint64 X11Windows::pidOf(quint32 window) const {
    return window ? cardinalProperty(m_connection, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL) : 0;
}

bool X11Windows::exists(quint32 window) const {
    if (!window)
        return false;
    // The server answers a bad id with an error, which xcb turns into a null reply.
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool found = reply != nullptr;
    std::free(reply);
    return found;
}

bool X11Windows::isOwn(quint32 window) const {
    if (!window)
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow* own : windows) {
        // winId() would create a native window for one that has none, hence the check of handle()
        // first.
        if (own->handle() && quint32(own->winId()) == window)
            return true;
    }
    // Catches windows of this process that Qt does not list; an unknown pid is 0 and matches
    // nothing.
    return pidOf(window) == QCoreApplication::applicationPid();
}

} // namespace brindlet
