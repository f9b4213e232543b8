#pragma once

#include "platform/HotKeys/HotKeyError.h"
#include "platform/HotKeys/HotKeyService.h"

#include <QPointer>
#include <QStringView>
#include <expected>
#include <memory>
#include <optional>

namespace brindlet {

struct ShortcutKey;

// One registered system-wide shortcut; destroying it removes the registration and forgets the
// handler. Made and destroyed on the main thread.
class GlobalHotKey {
public:
    static std::expected<std::unique_ptr<GlobalHotKey>, HotKeyError>
    create(HotKeyService& service, quint32 keySym, quint32 modifiers, HotKeyService::Handler handler);
    // The usual road: a shortcut's effective key. A failure is logged and answered, never dropped.
    static std::expected<std::unique_ptr<GlobalHotKey>, HotKeyError>
    create(HotKeyService& service, const ShortcutKey& key, HotKeyService::Handler handler);
    // The same without a word in the log: for a try that is made again.
    static std::expected<std::unique_ptr<GlobalHotKey>, HotKeyError>
    tryCreate(HotKeyService& service, const ShortcutKey& key, HotKeyService::Handler handler);

    ~GlobalHotKey();
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;

    quint32 id() const { return m_id; }

    // The keysym of a shortcut key name: the named keys and the 47 keys of the US main block.
    static std::optional<quint32> keySym(QStringView keyName);
    // The modifier mask of a shortcut key's flags (command Ctrl, option Alt, control Super).
    static quint32 x11Modifiers(const ShortcutKey& key);

private:
    GlobalHotKey(HotKeyService& service, quint32 id);

    QPointer<HotKeyService> m_service;
    quint32 m_id;
};

} // namespace brindlet
