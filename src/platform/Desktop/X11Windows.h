#pragma once

#include <QByteArray>
#include <QtGlobal>

struct xcb_connection_t;

namespace brindlet {

// Small reads of the X11 root window and client windows through Qt's own xcb connection.
// Errors (a window that vanished) come back as empty answers, never as a fatal X error.
class X11Windows {
public:
    explicit X11Windows(xcb_connection_t* connection, quint32 root)
        : m_connection(connection), m_root(root) {}
    // The connection and root window of the running X11 session, when there is one.
    static X11Windows session();

    xcb_connection_t* connection() const { return m_connection; }
    quint32 root() const { return m_root; }
    bool isValid() const { return m_connection != nullptr; }

    quint32 atom(const QByteArray& name) const;
    // The root's _NET_ACTIVE_WINDOW; 0 for none.
    quint32 activeWindow() const;
    // The window's _NET_WM_PID; 0 when unknown.
    qint64 pidOf(quint32 window) const;
    bool exists(quint32 window) const;
    // The window belongs to this process (its pid, or one of our own top-level windows).
    bool isOwn(quint32 window) const;

private:
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
};

} // namespace brindlet
