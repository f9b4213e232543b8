#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <cstdlib>

#include <xcb/xcb.h>

namespace brindlet::test {

// A window of another X client (a display connection of its own, as another program has): it
// keeps where each wheel step, each other press and each motion that reached it was, in root
// coordinates. `unmanaged`: a window the window manager leaves where it is, undecorated.
class XWheelCounter {
public:
    explicit XWheelCounter(const QRect& frame, bool unmanaged = false) : m_c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_c))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const quint32 values[] = {screen->white_pixel, unmanaged ? 1u : 0u,
                                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_POINTER_MOTION |
                                      XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, qint16(frame.x()),
                          qint16(frame.y()), quint16(frame.width()), quint16(frame.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_c, m_window);
        xcb_flush(m_c);
    }
    ~XWheelCounter() { xcb_disconnect(m_c); }
    XWheelCounter(const XWheelCounter&) = delete;
    XWheelCounter& operator=(const XWheelCounter&) = delete;

    bool isOpen() const { return m_window != 0; }
    bool isExposed() {
        read();
        return m_exposed;
    }
    // The wheel steps received so far.
    const QList<QPoint>& wheels() {
        read();
        return m_wheels;
    }
    // The presses of other buttons, and the motions.
    const QList<QPoint>& clicks() {
        read();
        return m_clicks;
    }
    const QList<QPoint>& motions() {
        read();
        return m_motions;
    }

private:
    void read() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            const quint8 type = event->response_type & 0x7f;
            if (type == XCB_EXPOSE) {
                m_exposed = true;
            } else if (type == XCB_BUTTON_PRESS) {
                const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
                (press->detail >= 4 && press->detail <= 7 ? m_wheels : m_clicks)
                    .append(QPoint(press->root_x, press->root_y));
            } else if (type == XCB_MOTION_NOTIFY) {
                const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
                m_motions.append(QPoint(motion->root_x, motion->root_y));
            }
            std::free(event);
        }
    }

    xcb_connection_t* m_c;
    xcb_window_t m_window = 0;
    bool m_exposed = false;
    QList<QPoint> m_wheels;
    QList<QPoint> m_clicks;
    QList<QPoint> m_motions;
};

} // namespace brindlet::test
