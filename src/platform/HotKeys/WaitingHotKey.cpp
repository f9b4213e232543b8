/*
 * Tries to register a shortcut on construction and, if another client holds the key, repeats the
 * try on a timer until it succeeds, fails differently or runs out of time. Only the first try uses
 * the logging create; the repeats are quiet, and retry logs the outcome once.
 */
#include "platform/HotKeys/WaitingHotKey.h"

#include "core/Log.h"
#include "core/Timers/Clock.h"
#include "platform/HotKeys/GlobalHotKey.h"

namespace brindlet {

WaitingHotKey::WaitingHotKey(HotKeyService& service, Clock& clock, QString shortcutID, const ShortcutKey& key,
                             HotKeyService::Handler handler)
    : m_service(&service), m_clock(clock), m_shortcutID(std::move(shortcutID)), m_key(key),
      m_handler(std::move(handler)) {
    auto made = GlobalHotKey::create(service, m_key, m_handler);
    if (made) {
        m_hotKey = std::move(*made);
        service.setTakenForGood(m_shortcutID, false);
        return;
    }
    // Waiting helps only with a key that may be let go; any other error ends here with no timer.
    if (made.error() != HotKeyError::taken)
        return;
    m_giveUpAt = m_clock.now() + retryTime;
    m_retry = m_clock.schedule(retryInterval, true, 0, [this] { retry(); });
}

WaitingHotKey::~WaitingHotKey() {
    // The timer's callback captures this, so it is stopped before the members go.
    m_retry.stop();
    m_hotKey.reset();
    if (m_service)
        m_service->setTakenForGood(m_shortcutID, false);
}

void WaitingHotKey::retry() {
    if (!m_service) {
        m_retry.stop();
        return;
    }
    auto made = GlobalHotKey::tryCreate(*m_service, m_key, m_handler);
    if (made) {
        m_retry.stop();
        m_hotKey = std::move(*made);
        qCInfo(Log::hotKeys()) << "global shortcut registered once its key was let go:" << m_shortcutID;
        return;
    }
    // The small margin absorbs rounding in the clock: a try due at 30 s that reads 29.9999999999
    // still counts as the last one.
    if (made.error() == HotKeyError::taken && m_clock.now() + 1e-9 < m_giveUpAt)
        return;
    m_retry.stop();
    qCWarning(Log::hotKeys()) << "global shortcut not registered:" << logSummary(made.error()) << m_shortcutID
                              << "after trying for" << retryTime << "s";
    if (made.error() == HotKeyError::taken)
        m_service->setTakenForGood(m_shortcutID, true);
}

} // namespace brindlet
