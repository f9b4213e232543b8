#include "platform/HotKeys/X11HotKeyService.h"

#include "core/Log.h"
#include "core/MainThread.h"
#include "platform/Keys/X11Keyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace brindlet {
namespace {

constexpr quint16 lockMask = XCB_MOD_MASK_LOCK;
// The modifier bits of a key event's state; the pointer-button bits above them never count.
constexpr quint16 modifierBits = 0xff;

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

std::array<quint16, 4> lockVariants(quint16 numLock) {
    return {0, lockMask, numLock, quint16(lockMask | numLock)};
}

} // namespace

X11HotKeyService::X11HotKeyService(QObject* parent) : HotKeyService(parent) {
    Q_ASSERT(isMainThread());
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCInfo(Log::hotKeys()) << "global shortcuts unavailable: no X11 display";
        return;
    }
    m_connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    m_root = xcb_setup_roots_iterator(setup).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyService::~X11HotKeyService() {
    Q_ASSERT(isMainThread());
    if (!m_connection)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab& grab : std::as_const(m_grabs))
        ungrab(grab.keyCode, grab.modifiers, grab.numLock);
    xcb_flush(m_connection);
}

std::expected<quint32, HotKeyError> X11HotKeyService::registerKey(quint32 keySym, quint32 modifiers,
                                                                  Handler handler) {
    Q_ASSERT(isMainThread());
    const quint32 id = m_nextId++;
    if (!m_connection)
        return std::unexpected(HotKeyError::unavailable);
    const quint8 keyCode = keyCodeFor(keySym);
    if (keyCode == 0)
        return std::unexpected(HotKeyError::noKeyCode);

    // The lock masks can change with a new keyboard map; read them for each grab.
    const quint16 numLock = numLockMask();
    const auto mods = quint16(modifiers & modifierBits);
    std::array<xcb_void_cookie_t, 4> cookies{};
    const auto variants = lockVariants(numLock);
    for (std::size_t i = 0; i < variants.size(); ++i) {
        // owner_events false: the press always comes to the root window, even while one of our
        // own windows has the focus, so the filter recognises it.
        cookies[i] = xcb_grab_key_checked(m_connection, 0, m_root, quint16(mods | variants[i]), keyCode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    std::optional<HotKeyError> failure;
    for (const xcb_void_cookie_t& cookie : cookies) {
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (error && !failure)
            failure = error->error_code == XCB_ACCESS ? HotKeyError::taken : HotKeyError::failed;
    }
    if (failure) {
        // Undo the variants that did go through; ungrabbing one we never held is harmless.
        ungrab(keyCode, mods, numLock);
        xcb_flush(m_connection);
        return std::unexpected(*failure);
    }
    m_grabs.insert(id, Grab{keyCode, mods, numLock, std::move(handler)});
    return id;
}

void X11HotKeyService::unregisterKey(quint32 id) {
    Q_ASSERT(isMainThread());
    const auto found = m_grabs.constFind(id);
    if (found == m_grabs.cend())
        return;
    const Grab grab = *found;
    m_grabs.erase(found);
    // Another registration may hold the same combination (a replaced hot key): keep its grab.
    for (const Grab& other : std::as_const(m_grabs)) {
        if (other.keyCode == grab.keyCode && other.modifiers == grab.modifiers)
            return;
    }
    ungrab(grab.keyCode, grab.modifiers, grab.numLock);
    xcb_flush(m_connection);
}

bool X11HotKeyService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != m_root)
        return false;
    for (const Grab& grab : std::as_const(m_grabs)) {
        const auto state = quint16(press->state & modifierBits & ~(lockMask | grab.numLock));
        if (grab.keyCode == press->detail && grab.modifiers == state) {
            // A copy: the handler may replace or remove this very hot key.
            const Handler handler = grab.handler;
            m_pressTime = press->time;
            if (handler)
                handler();
            return true;
        }
    }
    return false;
}

quint8 X11HotKeyService::keyCodeFor(quint32 keySym) const {
    return X11Keyboard::keyCodeFor(m_connection, keySym);
}

quint16 X11HotKeyService::numLockMask() const {
    return X11Keyboard::numLockMask(m_connection);
}

void X11HotKeyService::ungrab(quint8 keyCode, quint16 modifiers, quint16 numLock) {
    for (quint16 variant : lockVariants(numLock))
        xcb_ungrab_key(m_connection, keyCode, m_root, quint16(modifiers | variant));
}

} // namespace brindlet
