#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace brindlet::test {

// A gnome-keyring of the test's own on the session bus the test runs on, its keyring unlocked
// with a password given on its standard input and its files in `home`. Nothing when it is up;
// otherwise why not.
inline std::optional<QString> startUnlockedKeyring(const QTemporaryDir& home) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty())
        return QStringLiteral("gnome-keyring-daemon is not installed (scripts/install-deps)");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("no private session bus");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(folder), home.filePath(QLatin1String(folder)));
    QProcess keyring;
    keyring.setProcessEnvironment(environment);
    keyring.start(daemon, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                           QStringLiteral("--daemonize")});
    if (!keyring.waitForStarted())
        return QStringLiteral("gnome-keyring-daemon did not start");
    keyring.write("test-unlock-password");
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(20000) || keyring.exitCode() != 0)
        return QStringLiteral("gnome-keyring-daemon did not unlock a keyring");
    // Owned, not merely activatable: a request before the unlocked daemon has the name would
    // start a locked one that waits for a password prompt nobody answers.
    const auto owned = [] {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    };
    if (!QTest::qWaitFor(owned, 10000))
        return QStringLiteral("the keyring did not appear on the session bus");
    return std::nullopt;
}

} // namespace brindlet::test
