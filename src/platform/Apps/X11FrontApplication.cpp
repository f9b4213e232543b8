/*
 * Follows the X server's active window and translates it into an application. The constructor asks
 * for property changes on the root window and installs a native event filter; each change of the
 * active-window property then leads to a fresh read. The window's own properties give the id where
 * they can, the application index the rest. A signal goes out only when the resulting application
 * differs from the last one.
 */
#include "platform/Apps/X11FrontApplication.h"

#include "platform/Apps/ApplicationIndex.h"

#include <QCoreApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace brindlet {

namespace {

// Accepts every property type but only 8-bit data, and returns an empty array for a zero window or
// atom or a failed request. The length 1024 counts 32-bit units, so at most 4096 bytes are read.
QByteArray stringProperty(xcb_connection_t* connection, quint32 window, quint32 property) {
    if (!property || !window)
        return {};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    QByteArray value;
    if (reply && reply->format == 8)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

} // namespace

X11FrontApplication::X11FrontApplication(X11Windows windows, std::shared_ptr<const ApplicationIndex> index)
    : m_windows(windows), m_index(std::move(index)) {
    m_activeAtom = m_windows.atom("_NET_ACTIVE_WINDOW");
    xcb_connection_t* connection = m_windows.connection();
    // The root's event mask is per client: keep what Qt selected and add ours.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, m_windows.root()), nullptr);
    if (attributes) {
        const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, m_windows.root(), XCB_CW_EVENT_MASK, &mask);
        // XCB buffers requests; the flush sends the new mask now instead of with some later
        // request.
        xcb_flush(connection);
    }
    std::free(attributes);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Read after the mask is set, so a change in between still brings an event. Nobody can be
    // connected during construction, so the first application has to be asked for, not awaited as
    // a signal.
    update();
}

X11FrontApplication::~X11FrontApplication() {
    // The application object may already be gone when this one is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

// Tries the properties that name a desktop entry first, then the window class. An id that is valid
// but not in the index is still returned, without a name; a missing or invalid one moves on to the
// next property.
FrontApplication::App X11FrontApplication::appOf(quint32 window) const {
    xcb_connection_t* connection = m_windows.connection();
    for (const char* property : {"_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"}) {
        QString id =
            QString::fromUtf8(stringProperty(connection, window, m_windows.atom(property))).trimmed();
        if (id.endsWith(QLatin1String(".desktop")))
            id.chop(8);
        if (!ApplicationIndex::isValidID(id))
            continue;
        if (const auto entry = m_index->entry(id))
            return {entry->id, entry->name};
        return {id, std::nullopt};
    }
    // WM_CLASS holds two null-terminated strings, so "foo\0Foo\0" splits into "foo", "Foo" and an
    // empty rest: instance first, class second.
    const QList<QByteArray> wmClass = stringProperty(connection, window, XCB_ATOM_WM_CLASS).split('\0');
    const QString instance = wmClass.size() > 0 ? QString::fromUtf8(wmClass[0]) : QString();
    const QString windowClass = wmClass.size() > 1 ? QString::fromUtf8(wmClass[1]) : QString();
    if (const auto entry = m_index->entryForWindowClass(instance, windowClass))
        return {entry->id, entry->name};
    return {};
}

bool X11FrontApplication::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off to leave the type.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (notify->window == m_windows.root() && notify->atom == m_activeAtom)
        update();
    // Returns false even for the events used here, so that Qt and other filters still receive
    // them.
    return false;
}

void X11FrontApplication::update() {
    const quint32 window = m_windows.activeWindow();
    // With no active window, or one of our own, the previous application stays current.
    if (!window || m_windows.isOwn(window))
        return;
    const App app = appOf(window);
    // Moving between two windows of the same application changes nothing and sends no signal.
    if (app == m_app)
        return;
    m_app = app;
    emit changed(m_app);
}

} // namespace brindlet
