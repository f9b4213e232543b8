/*
 * Moves and ends observation handles, running each cancel handler at most once.
 */
#include "core/Settings/SettingsObservation.h"

#include <QCoreApplication>
#include <QThread>

namespace brindlet {

SettingsObservation& SettingsObservation::operator=(SettingsObservation&& other) noexcept {
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

void SettingsObservation::cancel() {
    // Emptied before the handler runs, so a nested or repeated cancel finds nothing left. Off the
    // main thread the handler is queued and cancel returns before it has run.
    std::function<void()> handler = std::exchange(m_cancel, {});
    if (!handler)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        handler();
    else
        QMetaObject::invokeMethod(app, std::move(handler), Qt::QueuedConnection);
}

} // namespace brindlet
