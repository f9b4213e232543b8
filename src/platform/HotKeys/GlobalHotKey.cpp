/*
 * Ties a registered global shortcut to the life of an object: the factories register the key with
 * a HotKeyService, and the destructor unregisters it. A ShortcutKey is first translated into an
 * X11 keysym and modifier mask, and the id that registerKey answers is what the object keeps. The
 * factories make an object only after registration succeeded, so a failure leaves nothing to undo.
 * Creation and destruction belong on the main thread.
 */
#include "platform/HotKeys/GlobalHotKey.h"

#include "core/Log.h"
#include "core/MainThread.h"
#include "core/Settings/ShortcutKey.h"

#include <QCoreApplication>
#include <array>

namespace brindlet {
namespace {

struct NamedSym {
    const char* name;
    quint32 keySym;
};

// X11 keysyms (X11/keysymdef.h) of the named shortcut keys.
constexpr std::array namedSyms{
    NamedSym{"return", 0xff0d}, NamedSym{"tab", 0xff09},      NamedSym{"space", 0x0020},
    NamedSym{"delete", 0xff08}, NamedSym{"escape", 0xff1b},   NamedSym{"up", 0xff52},
    NamedSym{"down", 0xff54},   NamedSym{"left", 0xff51},     NamedSym{"right", 0xff53},
    NamedSym{"pageup", 0xff55}, NamedSym{"pagedown", 0xff56},
};

// The US main block; the keysym of each of these characters is its Latin-1 code.
constexpr QStringView mainBlock = u"abcdefghijklmnopqrstuvwxyz0123456789=-][';\\,/.`";

// These are the bit positions of the X11 core protocol's modifier state, so they must not be
// renumbered.
constexpr quint32 shiftMask = 1 << 0;
constexpr quint32 controlMask = 1 << 2;
constexpr quint32 mod1Mask = 1 << 3; // Alt
constexpr quint32 mod4Mask = 1 << 6; // Super

} // namespace

GlobalHotKey::GlobalHotKey(HotKeyService& service, quint32 id) : m_service(&service), m_id(id) {}

std::expected<std::unique_ptr<GlobalHotKey>, HotKeyError>
GlobalHotKey::create(HotKeyService& service, quint32 keySym, quint32 modifiers,
                     HotKeyService::Handler handler) {
    Q_ASSERT(isMainThread());
    const std::expected<quint32, HotKeyError> id = service.registerKey(keySym, modifiers, std::move(handler));
    if (!id) {
        qCWarning(Log::hotKeys()) << "global shortcut not registered:" << logSummary(id.error()) << "keysym"
                                  << Qt::hex << keySym << "modifiers" << modifiers << Qt::dec;
        return std::unexpected(id.error());
    }
    return std::unique_ptr<GlobalHotKey>(new GlobalHotKey(service, *id));
}

std::expected<std::unique_ptr<GlobalHotKey>, HotKeyError>
GlobalHotKey::create(HotKeyService& service, const ShortcutKey& key, HotKeyService::Handler handler) {
    const std::optional<quint32> sym = keySym(key.key);
    // A key without a keysym is refused before the service is asked, so the handler is never
    // registered.
    if (!sym) {
        qCWarning(Log::hotKeys()) << "global shortcut not registered:" << logSummary(HotKeyError::noKeyCode)
                                  << "key" << key.key;
        return std::unexpected(HotKeyError::noKeyCode);
    }
    return create(service, *sym, x11Modifiers(key), std::move(handler));
}

// Registers the key as create does but logs nothing; the caller learns of a failure from the
// returned error alone.
std::expected<std::unique_ptr<GlobalHotKey>, HotKeyError>
GlobalHotKey::tryCreate(HotKeyService& service, const ShortcutKey& key, HotKeyService::Handler handler) {
    Q_ASSERT(isMainThread());
    const std::optional<quint32> sym = keySym(key.key);
    if (!sym)
        return std::unexpected(HotKeyError::noKeyCode);
    const std::expected<quint32, HotKeyError> id =
        service.registerKey(*sym, x11Modifiers(key), std::move(handler));
    if (!id)
        return std::unexpected(id.error());
    return std::unique_ptr<GlobalHotKey>(new GlobalHotKey(service, *id));
}

GlobalHotKey::~GlobalHotKey() {
    Q_ASSERT(isMainThread());
    // Without a service there is nothing to unregister from.
    if (!m_service)
        return;
    if (isMainThread()) {
        m_service->unregisterKey(m_id);
        return;
    }
    // Never meant to happen; in a release build the removal still runs where the grabs live.
    QMetaObject::invokeMethod(
        m_service.data(),
        [service = m_service, id = m_id] {
            // This object is gone by the time the queued call runs, so the lambda carries its own
            // copies of the service pointer and the id, and tests the pointer again.
            if (service)
                service->unregisterKey(id);
        },
        Qt::QueuedConnection);
}

std::optional<quint32> GlobalHotKey::keySym(QStringView keyName) {
    for (const NamedSym& named : namedSyms) {
        if (keyName == QLatin1String(named.name))
            return named.keySym;
    }
    // The size test keeps front() away from an empty name and turns down longer unknown names. The
    // letter a gives 0x61; a capital A is not in the block and gives nothing.
    if (keyName.size() == 1 && mainBlock.contains(keyName.front()))
        return keyName.front().unicode();
    return std::nullopt;
}

quint32 GlobalHotKey::x11Modifiers(const ShortcutKey& key) {
    // The command flag becomes Control and the control flag becomes Super, so command with shift
    // gives 4 | 1 = 5, and control with option gives 64 | 8 = 72.
    return (key.command ? controlMask : 0) | (key.shift ? shiftMask : 0) | (key.option ? mod1Mask : 0) |
           (key.control ? mod4Mask : 0);
}

} // namespace brindlet
