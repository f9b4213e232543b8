/*
 * Turns X server events into the two signals for outside presses and activations. The object is a
 * native event filter on the application from construction to destruction; the setWatching methods
 * select events at the server and set the flags that the filter checks. A raw press is reported
 * only if none of our windows lies under the pointer, and a new active window only if its process
 * differs from the last one. The filter just observes: it returns false throughout, so Qt still
 * handles each event.
 */
#include "platform/Desktop/X11DesktopEvents.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace brindlet {

namespace {
// Left, middle and right. The core mask also has bits for buttons 4 and 5, but those are wheel
// steps and do not count as held.
constexpr quint16 buttonMasks = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;

// Qt has already agreed an XInput2 version on this connection; asking again for another one
// is refused by the server, so only the extension's presence is checked.
int xinputOpcode(xcb_connection_t* connection) {
    static const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
    // 0 can stand for "missing" because the server numbers extension opcodes from 128 up.
    const int opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

// The child of the root that holds the window: the window manager's frame around it, or itself.
xcb_window_t outermost(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window) {
    // For a client inside a frame, the first turn finds the frame as parent and the second finds
    // the root, so the frame is returned. A failed query, or starting at the root itself, gives no
    // parent and ends the walk; the depth limit bounds the round trips.
    for (int depth = 0; window && depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
        if (parent == root)
            return window;
        window = parent;
    }
    return XCB_WINDOW_NONE;
}
} // namespace

bool X11DesktopEvents::ownWindowUnderPointer() const {
    if (QGuiApplication::topLevelAt(QCursor::pos()))
        return true;
    // A click on a window's title bar or close button is a click on that window.
    xcb_connection_t* connection = m_windows.connection();
    // The reply's `child` is the root's direct child under the pointer, often a frame that Qt does
    // not know, so each of our windows is traced up to that same level to compare.
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, m_windows.root()), nullptr);
    const xcb_window_t under = pointer ? pointer->child : xcb_window_t(XCB_WINDOW_NONE);
    std::free(pointer);
    if (!under)
        return false;
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    // handle() is checked before winId() because winId() would create a native window for one that
    // has none yet.
    return std::any_of(windows.cbegin(), windows.cend(), [&](QWindow* window) {
        return window->isVisible() && window->handle() &&
               outermost(connection, m_windows.root(), xcb_window_t(window->winId())) == under;
    });
}

std::unique_ptr<X11DesktopEvents> X11DesktopEvents::make() {
    const X11Windows windows = X11Windows::session();
    if (!windows.isValid())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    // Opcode 0 still gives a working object: setWatchingClicks() then does nothing, while
    // activations and pointer queries go on.
    const int opcode = display ? xinputOpcode(windows.connection()) : 0;
    if (!opcode)
        qCInfo(Log::panel) << "XInput2 is missing: clicks in other applications do not close the panel";
    return std::unique_ptr<X11DesktopEvents>(new X11DesktopEvents(windows, display, opcode));
}

X11DesktopEvents::X11DesktopEvents(X11Windows windows, void* display, int opcode)
    : m_windows(windows), m_display(display), m_xinputOpcode(opcode) {
    m_activeAtom = m_windows.atom("_NET_ACTIVE_WINDOW");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The selection of raw presses belongs to Qt's connection, which can outlive this object, so it is
// withdrawn here and not just forgotten. The application may already be gone, hence the check.
X11DesktopEvents::~X11DesktopEvents() {
    setWatchingClicks(false);
    setWatchingActivations(false);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

QPointF X11DesktopEvents::pointerPosition() const {
    return QCursor::pos();
}

bool X11DesktopEvents::mouseButtonsDown() const {
    xcb_connection_t* connection = m_windows.connection();
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, m_windows.root()), nullptr);
    // A failed query counts as no button held.
    const bool down = reply && (reply->mask & buttonMasks);
    std::free(reply);
    return down;
}

void X11DesktopEvents::setWatchingClicks(bool on) {
    if (on == m_clicks || !m_xinputOpcode)
        return;
    m_clicks = on;
    // All bits zero is how the selection is cancelled: the call below replaces the earlier mask
    // for these devices.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on)
        XISetMask(bits, XI_RawButtonPress);
    // Master devices only: selecting all devices would also bring the events of the physical
    // device behind each master, and one press would arrive more than once.
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    auto* display = static_cast<Display*>(m_display);
    // Raw events are delivered to root windows only, whichever application's window was pressed.
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
}

void X11DesktopEvents::setWatchingActivations(bool on) {
    if (on == m_activations)
        return;
    m_activations = on;
    if (!on)
        return; // the root's property changes stay selected: Qt may listen to them too
    // The window active now is the starting point, so that only a later change to another
    // application is reported.
    m_lastActive = m_windows.activeWindow();
    m_lastPid = m_windows.pidOf(m_lastActive);
    xcb_connection_t* connection = m_windows.connection();
    // The root's event mask is per client: keep what Qt selected and add ours.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, m_windows.root()), nullptr);
    if (!attributes)
        return;
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, m_windows.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

bool X11DesktopEvents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; without the mask a sent PropertyNotify
    // would read 156 instead of 28 and be missed.
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_PROPERTY_NOTIFY && m_activations) {
        auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (notify->window == m_windows.root() && notify->atom == m_activeAtom)
            activeWindowChanged();
    } else if (type == XCB_GE_GENERIC && m_clicks && m_xinputOpcode) {
        // Extensions share this one event type, so the opcode has to match before the event number
        // means anything.
        auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
        if (generic->extension != m_xinputOpcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            return false;
        auto* press = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
        // Buttons 4 to 7 are wheel steps, not presses.
        if (press->detail >= 4 && press->detail <= 7)
            return false;
        // A raw press names no window, so the pointer's place at this moment decides whose it is.
        if (!ownWindowUnderPointer())
            emit outsideMouseDown();
    }
    return false;
}

void X11DesktopEvents::activeWindowChanged() {
    const quint32 window = m_windows.activeWindow();
    // A window gone by now (one of ours that Qt built again, say) says nothing of who is in front.
    if (!window || window == m_lastActive || !m_windows.exists(window))
        return;
    const qint64 pid = m_windows.pidOf(window);
    // An unknown pid never counts as the same application, so moving between two windows without
    // one is reported each time.
    const bool sameApplication = pid != 0 && pid == m_lastPid;
    // Stored even when nothing is emitted. From window A to B, both of pid 400, there is no
    // signal; from B to C of pid 500 there is one.
    m_lastActive = window;
    m_lastPid = pid;
    if (sameApplication)
        return;
    emit applicationActivated(pid ? std::optional<qint64>(pid) : std::nullopt);
}

} // namespace brindlet
