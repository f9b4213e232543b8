/*
 * Decides whether the session bus offers a keyring and, if so, creates the store that uses it. It
 * also turns store errors into fixed words for the log.
 */
#include "platform/Keychain/SecretStore.h"

#include "platform/Keychain/KeyringSecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace brindlet {

bool SecretStore::desktopKeyringReachable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // Services the bus can start on demand count as well, since a keyring daemon may not run
    // before its first use.
    QStringList names = bus.interface()->registeredServiceNames().value();
    names += bus.interface()->activatableServiceNames().value();
    for (const char* keyring : {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd6"})
        if (names.contains(QLatin1String(keyring)))
            return true;
    return false;
}

std::unique_ptr<SecretStore> SecretStore::desktop() {
    if (!desktopKeyringReachable())
        return nullptr;
    return std::make_unique<KeyringSecretStore>();
}

QString errorName(SecretStore::Error error) {
    // Without a default, compilers can warn when a new error is not handled here.
    switch (error) {
    case SecretStore::Error::notFound:
        return QStringLiteral("not found");
    case SecretStore::Error::unavailable:
        return QStringLiteral("keyring unavailable");
    case SecretStore::Error::failed:
        break;
    }
    return QStringLiteral("failed");
}

} // namespace brindlet
