#pragma once

#include "core/Settings/ShortcutKey.h"
#include "core/Timers/TimerHandle.h"
#include "platform/HotKeys/HotKeyService.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace brindlet {

class Clock;
class GlobalHotKey;

// A global shortcut that waits for its key while another client holds it: a copy of this program
// that is still exiting lets it go a moment later. Registering is tried again every retryInterval
// until retryTime has passed; only a key still taken then counts as taken for good, which the
// service keeps for the Shortcuts pane. Destroying it removes the registration. Main thread only.
class WaitingHotKey {
public:
    // Seconds.
    static constexpr double retryInterval = 0.5;
    static constexpr double retryTime = 30;

    WaitingHotKey(HotKeyService& service, Clock& clock, QString shortcutID, const ShortcutKey& key,
                  HotKeyService::Handler handler);
    ~WaitingHotKey();
    WaitingHotKey(const WaitingHotKey&) = delete;
    WaitingHotKey& operator=(const WaitingHotKey&) = delete;

    bool isRegistered() const { return m_hotKey != nullptr; }
    // Still trying while another client holds the key.
    bool isWaiting() const { return bool(m_retry); }

private:
    void retry();

    QPointer<HotKeyService> m_service;
    Clock& m_clock;
    QString m_shortcutID;
    ShortcutKey m_key;
    HotKeyService::Handler m_handler;
    std::unique_ptr<GlobalHotKey> m_hotKey;
    double m_giveUpAt = 0;
    TimerHandle m_retry;
};

} // namespace brindlet
