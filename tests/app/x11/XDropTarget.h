/*
 * Stands in for a foreign XDND target so a test can see what a drag source offers without a real
 * drop. The constructor opens the connection, interns the atoms and maps the window. After that
 * nothing runs by itself: the test calls poll() repeatedly during the drag, and each XdndPosition
 * found there refreshes the list that offered() returns and sends an XdndStatus back.
 */
#pragma once

#include <QRect>
#include <QStringList>
#include <array>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace brindlet::test {

// Another application's drop target on a display connection of its own: a plain XDND-aware
// window that answers every position with a refusal and notes what the source offered.
class XDropTarget {
public:
    explicit XDropTarget(const QRect& frame) : m_c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_position = atom("XdndPosition");
        m_status = atom("XdndStatus");
        m_actionList = atom("XdndActionList");
        m_window = xcb_generate_id(m_c);
        // The values follow the order of the mask bits, lowest first: the background pixel, then
        // override-redirect. The latter keeps a window manager from moving or framing the window,
        // so it stays at `frame`.
        const quint32 values[] = {0x669933, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, qint16(frame.x()), qint16(frame.y()),
                          quint16(frame.width()), quint16(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        const quint32 version = 5;
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, atom("XdndAware"), XCB_ATOM_ATOM, 32, 1,
                            &version);
        xcb_map_window(m_c, m_window);
        sync();
    }
    ~XDropTarget() {
        if (m_window)
            xcb_destroy_window(m_c, m_window);
        // Runs for a failed connection too: xcb_connect never returns null, and its error object
        // also has to be released.
        xcb_disconnect(m_c);
    }
    XDropTarget(const XDropTarget&) = delete;
    XDropTarget& operator=(const XDropTarget&) = delete;

    // The id is generated only after the connection check, so zero means the connection failed.
    bool isOpen() const { return m_window != 0; }

    // Reads what came; a position gets its refusal and the offered actions are read at once.
    void poll() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // The server sets the top bit of the type on events sent by clients: a client message,
            // 33, arrives as 161, and the mask brings it back to 33.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == m_position) {
                const xcb_window_t source = message->data.data32[0];
                m_offered = actions(source);
                // A zero second value leaves the accept bit clear; the empty rectangle and no
                // action complete the refusal.
                send(source, m_status, {m_window, 0, 0, 0, XCB_NONE});
            }
            std::free(event);
        }
    }
    // The names of the actions the source listed in XdndActionList, without the "XdndAction".
    const QStringList& offered() const { return m_offered; }

private:
    QStringList actions(xcb_window_t source) {
        QStringList names;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, source, m_actionList, XCB_ATOM_ATOM, 0, 32), nullptr);
        if (!reply)
            return names;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes make 3 atoms. A source without the property gives 0,
        // and so an empty list.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            xcb_get_atom_name_reply_t* name =
                xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, atoms[i]), nullptr);
            if (name) {
                // The name in the reply has no terminating null, so its length is passed along.
                // "XdndActionCopy" becomes "Copy".
                names.append(
                    QString::fromLatin1(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name))
                        .remove(QStringLiteral("XdndAction")));
                std::free(name);
            }
        }
        std::free(reply);
        return names;
    }
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_NONE);
        std::free(reply);
        return value;
    }
    void send(xcb_window_t target, xcb_atom_t type, std::array<quint32, 5> data) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = type;
        for (std::size_t i = 0; i < data.size(); ++i)
            message.data.data32[i] = data[i];
        // With an empty event mask the server delivers the message to the client that created
        // `target`, whatever events it selected.
        xcb_send_event(m_c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        sync();
    }
    // The server handles a connection's requests in order, so once this reply is in, the earlier
    // ones have been processed.
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_atom_t m_position = 0, m_status = 0, m_actionList = 0;
    QStringList m_offered;
};

} // namespace brindlet::test
