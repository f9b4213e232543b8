#pragma once

// The desktop's calendar service on the test's own session bus.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QStringList>
#include <csignal>

namespace brindlet::e2e {

// The process id of a name's owner on the session bus; 0 when nobody owns it.
inline uint pidOnBus(const QString& name) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"))
        << name);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0u;
}

inline const QString calendarFactory = QStringLiteral("org.gnome.evolution.dataserver.Calendar8");

// The names on the session bus.
inline QStringList busNames() {
    const QDBusMessage names = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
    return names.arguments().value(0).toStringList();
}

// Kills the calendar factory of this test's bus and the backends it started, which end with it,
// as a crash or an update does. Answers the factory's process id, 0 when a kill failed.
inline uint killCalendarFactory() {
    const uint factory = pidOnBus(calendarFactory);
    if (factory == 0)
        return 0;
    QList<uint> pids{factory};
    for (const QString& name : busNames())
        if (name.startsWith(QStringLiteral("org.gnome.evolution.dataserver.Subprocess.Backend.Calendar")))
            pids.append(pidOnBus(name));
    for (const uint pid : pids)
        if (pid == 0 || ::kill(pid_t(pid), SIGKILL) != 0)
            return 0;
    return factory;
}

} // namespace brindlet::e2e
