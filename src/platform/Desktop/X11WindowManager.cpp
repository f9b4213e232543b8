/*
 * Asks the X11 window manager, over the connection Qt already holds, to show windows on every
 * desktop, move, activate or order them. Two routes are used: properties written on the window
 * itself, and client messages sent to the root window. Looking up an atom or reading a property
 * waits for the server's reply, while changes are only queued until a flush. The connection is
 * fetched once, on construction, and every method checks it before use.
 */
#include "platform/Desktop/X11WindowManager.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace brindlet {
namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;
constexpr quint32 stateAdd = 1;
constexpr quint32 sourceApplication = 1;
// A request the user made (a pager's, in the EWMH's words): window managers honour it at once.
constexpr quint32 sourceUser = 2;

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
// xcb hands out replies from malloc that the caller must free; this frees them on every return
// path.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The 0 lets the server create an unknown name, so XCB_ATOM_NONE comes back only when the request
// itself failed. Nothing is cached: each call is a round trip.
xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// requestSticky() relies on there being exactly three entries.
QList<xcb_atom_t> stickyStates(xcb_connection_t* c) {
    return {atom(c, "_NET_WM_STATE_STICKY"), atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
            atom(c, "_NET_WM_STATE_SKIP_PAGER")};
}

void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::array<quint32, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i)
        event.data.data32[i] = data[i];
    // With these masks the event goes to the clients that selected them on the root, which is how
    // the window manager receives requests.
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

std::optional<quint32> currentDesktop(xcb_connection_t* c) {
    Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A property of another type comes back with no value bytes, so the length check covers that
    // case as well as a missing property.
    if (!current || current->format != 32 || xcb_get_property_value_length(current.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(current.get()));
}

void moveToDesktop(xcb_connection_t* c, xcb_window_t window, quint32 desktop) {
    const xcb_atom_t desktopAtom = atom(c, "_NET_WM_DESKTOP");
    // The window manager reads the property when it maps the window; a mapped one moves on the
    // request.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, desktopAtom, XCB_ATOM_CARDINAL, 32, 1, &desktop);
    sendToRoot(c, window, desktopAtom, {desktop, sourceApplication, 0, 0, 0});
    xcb_flush(c);
}

} // namespace

X11WindowManager::X11WindowManager() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Qt owns this connection, so it is never closed here. It stays null for an object built
    // before the QGuiApplication.
    m_connection = x11 ? x11->connection() : nullptr;
}

// Writes the properties directly, for a window not yet mapped; requestSticky() asks for the same
// on a mapped one.
void X11WindowManager::prepareSticky(quint64 window) {
    xcb_connection_t* c = m_connection;
    if (!c || window == 0)
        return;
    const auto id = xcb_window_t(window);
    const xcb_atom_t stateAtom = atom(c, "_NET_WM_STATE");
    QList<xcb_atom_t> states;
    // The write below replaces the whole list, so the states already set are read first and kept.
    Reply<xcb_get_property_reply_t> current(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, stateAtom, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        // The length is in bytes: 12 bytes are 3 atoms.
        states = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(current.get()) / 4);
    }
    for (xcb_atom_t state : stickyStates(c)) {
        if (!states.contains(state))
            states.append(state);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32, quint32(states.size()),
                        states.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(c);
}

void X11WindowManager::requestSticky(quint64 window) {
    xcb_connection_t* c = m_connection;
    if (!c || window == 0)
        return;
    const auto id = xcb_window_t(window);
    const QList<xcb_atom_t> states = stickyStates(c);
    const xcb_atom_t stateAtom = atom(c, "_NET_WM_STATE");
    // One message has room for two states, so the third travels in a second.
    sendToRoot(c, id, stateAtom, {stateAdd, states[0], states[1], sourceApplication, 0});
    sendToRoot(c, id, stateAtom, {stateAdd, states[2], 0, sourceApplication, 0});
    sendToRoot(c, id, atom(c, "_NET_WM_DESKTOP"), {allDesktops, sourceApplication, 0, 0, 0});
    xcb_flush(c);
}

// The desktop returned can be given to present() as `askedOn`. When it can't be read, the window
// stays where it is.
std::optional<quint32> X11WindowManager::moveToCurrentDesktop(quint64 window) {
    xcb_connection_t* c = m_connection;
    if (!c || window == 0)
        return std::nullopt;
    const std::optional<quint32> desktop = currentDesktop(c);
    if (desktop)
        moveToDesktop(c, xcb_window_t(window), *desktop);
    return desktop;
}

void X11WindowManager::present(quint64 window, std::optional<quint32> askedOn) {
    xcb_connection_t* c = m_connection;
    if (!c || window == 0)
        return;
    const std::optional<quint32> desktop = currentDesktop(c);
    // Asked on desktop 2 with the user now on 3, nothing happens. If either is unknown, the window
    // is presented anyway.
    if (askedOn && desktop && *askedOn != *desktop)
        return;
    // The desktop first: a window manager asked to activate a window elsewhere would take the
    // user there, or only mark it.
    if (desktop)
        moveToDesktop(c, xcb_window_t(window), *desktop);
    sendToRoot(c, xcb_window_t(window), atom(c, "_NET_ACTIVE_WINDOW"),
               {sourceUser, XCB_CURRENT_TIME, 0, 0, 0});
    xcb_flush(c);
}

void X11WindowManager::stackBelow(quint64 window, quint64 sibling) {
    xcb_connection_t* c = m_connection;
    if (!c || window == 0 || sibling == 0)
        return;
    // Values must follow the order of the mask bits: sibling before stack mode.
    const quint32 values[] = {quint32(sibling), XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, xcb_window_t(window), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
    xcb_flush(c);
}

void X11WindowManager::keepAbove(quint64 window, quint64 owner) {
    xcb_connection_t* c = m_connection;
    if (!c || window == 0 || owner == 0)
        return;
    // Qt names an owner only for dialogs and tool windows, and clears the hint of any other window
    // it shows: written here, after the window was shown.
    const auto transientFor = xcb_window_t(owner);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &transientFor);
    xcb_flush(c);
}

bool X11WindowManager::blendsTranslucency() const {
    xcb_connection_t* c = m_connection;
    if (!c)
        return true;
    // Qt places every window on the first X screen; the desktops we run on have one.
    const QByteArray name = "_NET_WM_CM_S0";
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, name)), nullptr));
    // A compositing manager announces itself by owning this selection; a failed reply counts as no
    // compositor.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace brindlet
