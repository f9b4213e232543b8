/*
 * Asks over the system bus afresh on each call, blocking the calling thread, and counts every
 * failure as not saving power.
 */
#include "platform/Power/LowPowerMode.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace brindlet::LowPowerMode {

namespace {

constexpr int answerWithinMs = 250;

struct Daemon {
    const char* service;
    const char* path;
};

} // namespace

bool isOn() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // Newer daemons take UPower's name; older ones only their own.
    for (const Daemon daemon :
         {Daemon{"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"},
          Daemon{"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"}}) {
        const QString service = QLatin1String(daemon.service);
        // A method call to an unowned name can make the bus start its service; asking first avoids
        // that.
        if (!bus.interface()->isServiceRegistered(service).value())
            continue;
        QDBusMessage get = QDBusMessage::createMethodCall(service, QLatin1String(daemon.path),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        // The service name doubles as the interface name that Get expects first.
        get << service << QStringLiteral("ActiveProfile");
        // The limit holds per call, so two daemons that never answer cost about 500 ms here.
        const QDBusMessage reply = bus.call(get, QDBus::Block, answerWithinMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        // Get wraps the property in a variant, which is unwrapped before comparing; a reply of
        // another type gives an empty string and so false.
        return reply.arguments().first().value<QDBusVariant>().variant().toString() == u"power-saver";
    }
    return false;
}

} // namespace brindlet::LowPowerMode
