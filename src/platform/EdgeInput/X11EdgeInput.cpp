/*
 * Turns raw button and selection events from an X server into the sensor's signals for scrolling,
 * primary release, and drags beginning and ending. start opens the connection, selects the events
 * and attaches a socket notifier; from then on readEvents drains the queue and handleEvent sorts
 * each event. m_primaryDown and m_dragSeen carry state between events, so a new selection owner
 * counts as a drag only during a press. Pointer position and modifiers come from Qt instead of
 * this connection.
 */
#include "platform/EdgeInput/X11EdgeInput.h"

#include "core/Log.h"
#include "platform/EdgeInput/X11DropBand.h"
#include "platform/EdgeInput/X11RawButtons.h"
#include "platform/EdgeInput/X11WheelBand.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QVector>
#include <cstdlib>
#include <cstring>

namespace brindlet {
namespace {

using x11::accepted;
using x11::answered;
using x11::send;

// XFixes goes through libxcb's extension interface too.
xcb_extension_t fixesExtension{"XFIXES", 0};

constexpr quint8 fixesQueryVersion = 0;
constexpr quint8 fixesSelectSelectionInput = 2;
constexpr quint32 fixesSetSelectionOwnerMask = 1;
constexpr quint32 fixesSelectionWindowDestroyMask = 2;
constexpr quint32 fixesSelectionClientCloseMask = 4;
constexpr quint8 fixesSetSelectionOwner = 0;

// Members lie in wire order; major, minor and length stay 0 because xcb_send_request fills them
// in.
struct FixesQueryVersionRequest {
    quint8 major = 0, minor = 0;
    quint16 length = 0;
    quint32 majorVersion = 5, minorVersion = 0;
};
// The mask is 1 | 2 | 4 = 7, so a new owner, a destroyed owner window and a closed owner client
// are all reported.
struct FixesSelectSelectionRequest {
    quint8 major = 0, minor = 0;
    quint16 length = 0;
    quint32 window = 0, selection = 0,
            mask =
                fixesSetSelectionOwnerMask | fixesSelectionWindowDestroyMask | fixesSelectionClientCloseMask;
};

// handleEvent casts libxcb's event memory to this, so the layout must match the wire: 4 bytes of
// header and five 32-bit fields make 24.
struct SelectionNotifyEvent {
    quint8 responseType, subtype;
    quint16 sequence;
    quint32 window, owner, selection, time, selectionTime;
};
static_assert(sizeof(SelectionNotifyEvent) == 24);

// Waits for the server's reply. The 0 asks it to create the atom if no client has yet, and a
// failed request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

struct X11EdgeInput::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    quint8 inputOpcode = 0;
    quint8 fixesFirstEvent = 0;
    bool fixes = false;
    // Read once in start. With buttons swapped the map begins 3, 2, 1, so physical button 3 counts
    // as logical button 1.
    QVector<quint8> buttonMap;

    // xcb_connect returns an object even when connecting fails, and that too must be disconnected;
    // the early returns in start rely on this.
    ~Connection() {
        if (c)
            xcb_disconnect(c);
    }
};

X11EdgeInput::X11EdgeInput(QObject* parent) : EdgeInput(parent) {}

X11EdgeInput::~X11EdgeInput() = default;

bool X11EdgeInput::start() {
    if (m_x)
        return true;
    if (QGuiApplication::platformName() != u"xcb") {
        qCInfo(Log::sensor()) << "edge sensor off: no X11 display (platform"
                              << QGuiApplication::platformName() << "); the panel opens by shortcut and menu";
        return false;
    }
    // Kept local until the required steps have succeeded, so a failed start leaves m_x null and
    // can be tried again.
    auto x = std::make_unique<Connection>();
    int screen = 0;
    x->c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(x->c)) {
        qCWarning(Log::sensor()) << "edge sensor off: cannot open the X11 display";
        return false;
    }
    // xcb_connect gave the display's preferred screen number; for display ":0.1" that is 1, so the
    // iterator advances once.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x->c));
    for (int i = 0; i < screen && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    x->root = screens.data->root;

    x->inputOpcode = x11::selectRawButtons(x->c, x->root);
    if (x->inputOpcode == 0) {
        qCWarning(Log::sensor()) << "edge sensor off: the X server has no XInput 2 raw buttons";
        return false;
    }

    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(x->c, &fixesExtension);
    // XFixes expects a client to negotiate the version before it sends other requests.
    FixesQueryVersionRequest fixesVersion;
    if (fixes && fixes->present &&
        answered(x->c, send(x->c, &fixesExtension, fixesQueryVersion, fixesVersion, true))) {
        FixesSelectSelectionRequest watch;
        watch.window = x->root;
        watch.selection = internAtom(x->c, "XdndSelection");
        x->fixes = accepted(x->c, send(x->c, &fixesExtension, fixesSelectSelectionInput, watch, false));
        x->fixesFirstEvent = fixes->first_event;
    }
    // Not fatal: without the selection events, scrolling and releases still work.
    if (!x->fixes)
        qCInfo(Log::sensor()) << "drags to the top edge off: the X server has no XFixes";

    x->buttonMap = x11::pointerMapping(x->c);

    m_x = std::move(x);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_x->c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11EdgeInput::readEvents);
    qCInfo(Log::sensor()) << "edge sensor on: XInput2 raw buttons" << (m_x->fixes ? "and drags" : "");
    // Events that came in while start waited for replies already sit in libxcb's queue, where the
    // socket no longer signals them, so they are drained now.
    readEvents();
    return true;
}

QPointF X11EdgeInput::pointer() const {
    return QCursor::pos();
}

Qt::KeyboardModifiers X11EdgeInput::modifiers() const {
    return QGuiApplication::queryKeyboardModifiers();
}

std::unique_ptr<DropBand> X11EdgeInput::makeDropBand() {
    return std::make_unique<X11DropBand>();
}

void X11EdgeInput::takeWheelStepsAt(const QList<QRect>& strips, const WheelSteps& steps) {
    // Made on first use and then kept; later calls only hand it new strips and steps.
    if (!m_wheelBand) {
        m_wheelBand =
            std::make_unique<X11WheelBand>(this, [this](bool refused) { setWheelStepsRefused(refused); });
    }
    m_wheelBand->cover(strips, steps);
}

void X11EdgeInput::readEvents() {
    if (!m_x)
        return;
    // Polling never blocks, and each event is allocated by libxcb and must be freed here.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x->c)) {
        handleEvent(event);
        std::free(event);
    }
    if (xcb_connection_has_error(m_x->c)) {
        qCWarning(Log::sensor()) << "edge sensor off: the X11 connection broke";
        // The notifier goes quiet before the reset closes the descriptor it watches.
        m_notifier->setEnabled(false);
        m_x.reset();
    }
}

void X11EdgeInput::handleEvent(const void* data) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(data);
    // The top bit only marks events sent by another client, so it is masked off.
    const quint8 type = generic->response_type & 0x7f;
    if (m_x->fixes && type == m_x->fixesFirstEvent) {
        const auto* notify = static_cast<const SelectionNotifyEvent*>(data);
        // Any other subtype, or an owner of none, means the selection was given up.
        const bool owned = notify->subtype == fixesSetSelectionOwner && notify->owner != XCB_WINDOW_NONE;
        // A new owner of the drag selection while the button is down: a drag has begun.
        if (owned && m_primaryDown && !m_dragSeen) {
            m_dragSeen = true;
            emit dragStarted();
        } else if (!owned && m_dragSeen) {
            m_dragSeen = false;
            emit dragEnded();
        }
        return;
    }
    const x11::RawButtonEvent* raw = x11::rawButton(generic, m_x->inputOpcode);
    if (!raw)
        return;
    const quint8 button = x11::logicalButton(m_x->buttonMap, raw->detail);
    if (raw->eventType == x11::xiRawButtonRelease) {
        if (button == 1) {
            m_primaryDown = false;
            // Cleared along with the press, so the selection losing its owner after the release
            // emits no dragEnded, and the next press can start a new drag.
            m_dragSeen = false;
            emit primaryReleased();
        }
        return;
    }
    if (button == 1) {
        m_primaryDown = true;
        return;
    }
    // Wheel steps: 4 up, 5 down, 6 left, 7 right. Turned with Shift, a wheel's steps may come
    // sideways; those count as vertical steps then.
    const Qt::KeyboardModifiers keys = modifiers();
    // One step is 1 upwards and -1 downwards; sideways steps without Shift are dropped.
    double delta = 0;
    if (button == 4 || button == 5)
        delta = button == 4 ? 1 : -1;
    else if ((button == 6 || button == 7) && keys.testFlag(Qt::ShiftModifier))
        delta = button == 6 ? 1 : -1;
    else
        return;
    ScrollSample sample;
    sample.deltaY = delta;
    // Server time is in milliseconds: 12500 becomes 12.5 seconds.
    sample.time = raw->time / 1000.0;
    emit scrolled(sample, keys);
}

} // namespace brindlet
