#include "platform/Desktop/DisplayPlatform.h"

#include "platform/Desktop/X11Windows.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <xcb/xcb.h>

namespace brindlet {

std::optional<QString> DisplayPlatform::prepare() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty() && !chosen.startsWith("xcb"))
        return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        if (!qgetenv("WAYLAND_DISPLAY").isEmpty())
            return QStringLiteral(
                "Brindlet needs X11: this Wayland session offers no XWayland display (DISPLAY is "
                "not set).");
        return QStringLiteral(
            "Brindlet needs a graphical session: no display is set (DISPLAY is empty). Start it "
            "from your desktop session.");
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reachable = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    if (!reachable)
        return QStringLiteral("Brindlet cannot reach the display \"%1\".")
            .arg(QString::fromLocal8Bit(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    return std::nullopt;
}

namespace {

// Sees the marker come out of Qt's event queue: every event the server sent before it has been
// handed out by then.
class MarkerWatch : public QAbstractNativeEventFilter {
public:
    MarkerWatch(xcb_window_t window, xcb_atom_t type, QEventLoop& loop)
        : m_window(window), m_type(type), m_loop(loop) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->window != m_window || client->type != m_type)
            return false;
        seen = true;
        m_loop.quit();
        return true;
    }

    bool seen = false;

private:
    xcb_window_t m_window;
    xcb_atom_t m_type;
    QEventLoop& m_loop;
};

} // namespace

void DisplayPlatform::takeInDeliveredInput() {
    const X11Windows windows = X11Windows::session();
    if (!windows.isValid()) {
        QCoreApplication::processEvents();
        return;
    }
    // A round trip on the connection alone is not enough: Qt reads events on a thread of its own
    // and hands them out later. A message sent to ourselves through the server comes after every
    // event the server sent before it, so once the event loop hands it out, the input is in.
    xcb_connection_t* connection = windows.connection();
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, windows.root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t marker{};
    marker.response_type = XCB_CLIENT_MESSAGE;
    marker.format = 32;
    marker.window = window;
    marker.type = windows.atom("_BRINDLET_INPUT_TAKEN_IN");
    // With no event mask the server sends it to the window's creator: us.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&marker));
    xcb_flush(connection);

    QEventLoop loop;
    MarkerWatch watch(window, marker.type, loop);
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    // A display that stops answering does not hold the quit.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    // What the input posted on its way in.
    QCoreApplication::processEvents();
}

} // namespace brindlet
