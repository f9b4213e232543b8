#pragma once

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <xcb/xcb.h>

namespace brindlet::test {

// Another application on a display connection of its own: a plain window that starts a drag the
// way toolkits do (it takes the XdndSelection and grabs the pointer) and speaks the source side
// of XDND to whatever window lies under the pointer.
class XDragSource {
public:
    explicit XDragSource(const QRect& frame) : m_c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_selection = atom("XdndSelection");
        m_aware = atom("XdndAware");
        m_enter = atom("XdndEnter");
        m_position = atom("XdndPosition");
        m_status = atom("XdndStatus");
        m_leave = atom("XdndLeave");
        m_copy = atom("XdndActionCopy");
        m_window = xcb_generate_id(m_c);
        const quint32 values[] = {0x336699, 1,
                                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                      XCB_EVENT_MASK_POINTER_MOTION};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, qint16(frame.x()), qint16(frame.y()),
                          quint16(frame.width()), quint16(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_c, m_window);
        sync();
    }
    ~XDragSource() {
        if (m_window)
            xcb_destroy_window(m_c, m_window);
        xcb_disconnect(m_c);
    }
    XDragSource(const XDragSource&) = delete;
    XDragSource& operator=(const XDragSource&) = delete;

    bool isOpen() const { return m_window != 0; }

    // With the button down over the window: the drag begins.
    void startDrag() {
        xcb_set_selection_owner(m_c, m_window, m_selection, XCB_CURRENT_TIME);
        std::free(xcb_grab_pointer_reply(
            m_c,
            xcb_grab_pointer(m_c, 0, m_window, XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr));
    }
    // The drag selection without an owner, as a source may leave it when its drag ends.
    void dropSelection() {
        xcb_set_selection_owner(m_c, XCB_NONE, m_selection, XCB_CURRENT_TIME);
        sync();
    }
    void endDrag() {
        xcb_ungrab_pointer(m_c, XCB_CURRENT_TIME);
        sync();
    }

    // The top-level window under the pointer, input-only windows included.
    xcb_window_t windowUnderPointer() {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr);
        const xcb_window_t child = reply ? reply->child : xcb_window_t(XCB_NONE);
        std::free(reply);
        return child;
    }
    bool isInputOnly(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr);
        const bool inputOnly = reply && reply->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        std::free(reply);
        return inputOnly;
    }
    bool isDropTarget(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_aware, XCB_ATOM_ATOM, 0, 1), nullptr);
        const bool aware = reply && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        return aware;
    }

    // Enters `target` at `point` as an XDND source does.
    void enter(xcb_window_t target, const QPoint& point) {
        m_statusAnswer = -1;
        send(target, m_enter, {m_window, 5u << 24, atom("text/plain"), 0, 0});
        send(target, m_position,
             {m_window, 0, quint32(point.x() << 16 | point.y()), XCB_CURRENT_TIME, m_copy});
    }
    void leave(xcb_window_t target) { send(target, m_leave, {m_window, 0, 0, 0, 0}); }

    // The target's answer to the position, once it came: whether it would take the drop.
    std::optional<bool> status() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == m_status)
                m_statusAnswer = (message->data.data32[1] & 1) != 0 ? 1 : 0;
            std::free(event);
        }
        return m_statusAnswer < 0 ? std::nullopt : std::optional<bool>(m_statusAnswer == 1);
    }

private:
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
        xcb_send_event(m_c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        sync();
    }
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_atom_t m_selection = 0, m_aware = 0, m_enter = 0, m_position = 0, m_status = 0, m_leave = 0,
               m_copy = 0;
    // -1 before the target answered, then 1 if it would take the drop (a plain int: GCC 12 takes an
    // optional<bool> member for uninitialised).
    int m_statusAnswer = -1;
};

} // namespace brindlet::test
