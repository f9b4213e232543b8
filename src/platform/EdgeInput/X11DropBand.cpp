/*
 * Lays an input-only X11 window over a frame and speaks just enough of the XDND protocol to notice
 * a drag. The first show() opens a connection of its own, which later calls reuse for a fresh
 * window. A socket notifier drives readEvents(), which hands client messages to handleMessage() to
 * be announced or answered. hide() destroys only the window; after a broken connection, the next
 * show() opens a new one.
 */
#include "platform/EdgeInput/X11DropBand.h"

#include "core/Log.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <array>
#include <cstdlib>

#include <xcb/xcb.h>

namespace brindlet {
namespace {

constexpr quint32 xdndVersion = 5;
// Bits of the flags word in XdndStatus; both together make 3.
constexpr quint32 statusAccepts = 1;
constexpr quint32 statusWantsPositions = 2;

// Waits for the server's reply, creating the atom if it does not exist yet. The reply is allocated
// by xcb and freed here; a failed request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* c, const QByteArray& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

struct X11DropBand::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t aware = 0, enter = 0, position = 0, status = 0, drop = 0, finished = 0, copy = 0;

    ~Connection() {
        if (c)
            xcb_disconnect(c);
    }

    void send(xcb_window_t to, xcb_atom_t type, std::array<quint32, 5> data) const {
        // Zeroed first, so fields not set below go out as 0. Format 32 means the data is five
        // 32-bit words.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = to;
        message.type = type;
        for (std::size_t i = 0; i < data.size(); ++i)
            message.data.data32[i] = data[i];
        xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(c);
    }
};

X11DropBand::X11DropBand(QObject* parent) : DropBand(parent) {}

X11DropBand::~X11DropBand() {
    hide();
}

void X11DropBand::show(const QRect& frame) {
    // Removes the earlier window, so at most one band exists.
    hide();
    m_frame = frame;
    if (!m_x) {
        if (QGuiApplication::platformName() != u"xcb")
            return;
        auto x = std::make_unique<Connection>();
        int screen = 0;
        x->c = xcb_connect(nullptr, &screen);
        // xcb_connect() returns an object even on failure; leaving here destroys x, whose
        // destructor releases it.
        if (xcb_connection_has_error(x->c)) {
            qCWarning(Log::sensor()) << "drop sensor off: cannot open the X11 display";
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x->c));
        // Steps to the screen number that xcb_connect() reported, to get that screen's root
        // window.
        for (int i = 0; i < screen && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        x->root = screens.data->root;
        x->aware = internAtom(x->c, "XdndAware");
        x->enter = internAtom(x->c, "XdndEnter");
        x->position = internAtom(x->c, "XdndPosition");
        x->status = internAtom(x->c, "XdndStatus");
        x->drop = internAtom(x->c, "XdndDrop");
        x->finished = internAtom(x->c, "XdndFinished");
        x->copy = internAtom(x->c, "XdndActionCopy");
        m_x = std::move(x);
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_x->c), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &X11DropBand::readEvents);
    }
    xcb_connection_t* c = m_x->c;
    m_window = xcb_generate_id(c);
    // Input only: nothing to paint, so nothing to see without a compositor. A press that reaches
    // it means no drag holds the pointer.
    const quint32 values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS};
    // The values must follow the order of the mask bits: override-redirect, which keeps the window
    // manager away, then the event mask. X refuses a zero size, so a frame 1920 wide and 0 high
    // becomes 1920 x 1.
    xcb_create_window(c, 0, m_window, m_x->root, qint16(frame.x()), qint16(frame.y()),
                      quint16(std::max(1, frame.width())), quint16(std::max(1, frame.height())), 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    // Drag sources look for this property, and send their messages only to windows that carry it.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, m_x->aware, XCB_ATOM_ATOM, 32, 1, &xdndVersion);
    xcb_map_window(c, m_window);
    const quint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // A round trip: the band is in place when this returns.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void X11DropBand::hide() {
    if (!m_x || m_window == 0)
        return;
    xcb_destroy_window(m_x->c, m_window);
    // Requests are buffered, so without the flush the window could stay on screen.
    xcb_flush(m_x->c);
    m_window = 0;
}

void X11DropBand::readEvents() {
    if (!m_x)
        return;
    // Drains the queue, since one notification may stand for several events. Each event is owned
    // here and freed after handling.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x->c)) {
        // Events sent by another client carry the high bit, as XDND messages do: 161 & 0x7f = 33,
        // XCB_CLIENT_MESSAGE.
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE)
            handleMessage(event);
        else if (type == XCB_BUTTON_PRESS && m_window != 0)
            emit clicked();
        std::free(event);
    }
    // Polling returns null both for an empty queue and for an error, so the connection is checked
    // afterwards.
    if (xcb_connection_has_error(m_x->c)) {
        qCWarning(Log::sensor()) << "drop sensor off: the X11 connection broke";
        // Disabled before the reset below closes the file descriptor it watches.
        m_notifier->setEnabled(false);
        m_window = 0;
        m_x.reset();
    }
}

void X11DropBand::handleMessage(const void* data) {
    const auto* message = static_cast<const xcb_client_message_event_t*>(data);
    // Drops messages still on their way to a band that has been hidden or replaced.
    if (message->format != 32 || m_window == 0 || message->window != m_window)
        return;
    // XDND messages from a source carry its window in the first word; replies go there.
    const xcb_window_t source = message->data.data32[0];
    if (message->type == m_x->enter) {
        emit dragEntered();
    } else if (message->type == m_x->position) {
        // "Copy" for the pointer's look; the drop itself is refused below.
        m_x->send(source, m_x->status, {m_window, statusAccepts | statusWantsPositions, 0, 0, m_x->copy});
    } else if (message->type == m_x->drop) {
        // The zero flag and the missing action tell the source that the drop was not taken, so it
        // can end the drag.
        m_x->send(source, m_x->finished, {m_window, 0, XCB_ATOM_NONE, 0, 0});
    }
}

} // namespace brindlet
