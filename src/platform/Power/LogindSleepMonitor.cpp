/*
 * Subscribes to logind's signal once, at construction, and passes on its waking half as woke();
 * without a bus the object still exists but stays silent.
 */
#include "platform/Power/LogindSleepMonitor.h"

#include "core/Log.h"

#include <QDBusConnection>

namespace brindlet {

LogindSleepMonitor::LogindSleepMonitor(QObject* parent) : SleepMonitor(parent) {
    QDBusConnection bus = QDBusConnection::systemBus();
    m_connected =
        bus.isConnected() &&
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(bool)));
    if (!m_connected)
        qCInfo(Log::calendar()) << "no system bus: waking from sleep is not noticed";
}

void LogindSleepMonitor::prepareForSleep(bool sleeping) {
    // The signal comes twice per sleep, with true before it and false after, so only the second is
    // passed on.
    if (!sleeping)
        emit woke();
}

std::unique_ptr<SleepMonitor> SleepMonitor::make() {
    return std::make_unique<LogindSleepMonitor>();
}

} // namespace brindlet
