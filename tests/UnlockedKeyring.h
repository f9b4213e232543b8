#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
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
    const QString name = QStringLiteral("org.freedesktop.secrets");
    const auto owned = [&name] {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        return bus && bus->isServiceRegistered(name).value();
    };
    // One keyring at a time: whatever holds the name on this private bus ends first, an earlier
    // call's keyring or a locked one the bus started for an earlier request. Left running, it would
    // keep the name and answer with a prompt nobody sees.
    if (owned()) {
        ::kill(pid_t(QDBusConnection::sessionBus().interface()->servicePid(name).value()), SIGTERM);
        if (!QTest::qWaitFor([&] { return !owned(); }, 10000))
            return QStringLiteral("the earlier keyring did not leave the session bus");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(folder), home.filePath(QLatin1String(folder)));
    QProcess keyring;
    keyring.setProcessEnvironment(environment);
    keyring.start(daemon, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                           QStringLiteral("--control-directory"), home.filePath(QStringLiteral("control")),
                           QStringLiteral("--daemonize")});
    if (!keyring.waitForStarted())
        return QStringLiteral("gnome-keyring-daemon did not start");
    keyring.write("test-unlock-password");
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(20000) || keyring.exitCode() != 0)
        return QStringLiteral("gnome-keyring-daemon did not unlock a keyring");
    // Owned, not merely activatable: a request before the unlocked daemon has the name would
    // start a locked one that waits for a password prompt nobody answers.
    if (!QTest::qWaitFor(owned, 10000))
        return QStringLiteral("the keyring did not appear on the session bus");
    return std::nullopt;
}

} // namespace brindlet::test
