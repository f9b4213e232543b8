#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <expected>
#include <memory>

namespace brindlet {

// The user's keyring: secrets named by a service and an account. Calls never block; their
// futures finish on the main thread, in the order the calls were made.
class SecretStore : public QObject {
    Q_OBJECT

public:
    enum class Error {
        notFound,    // no item of that service and account
        unavailable, // no keyring, or it stayed locked
        failed,      // anything else
    };
    using Read = std::expected<QByteArray, Error>;
    using Done = std::expected<void, Error>;

    using QObject::QObject;

    virtual QFuture<Read> read(const QString& service, const QString& account) = 0;
    // `label` names a new item for people who look into the keyring; an existing item keeps its
    // own (a keyring that names items itself may ignore it).
    virtual QFuture<Done> write(const QString& service, const QString& account, const QByteArray& data,
                                const QString& label) = 0;
    virtual QFuture<Done> remove(const QString& service, const QString& account) = 0;

    // The desktop's keyring (the Secret Service, or KWallet), or nothing when the session bus
    // offers neither.
    static std::unique_ptr<SecretStore> desktop();
    static bool desktopKeyringReachable();
};

// For log lines; never carries a secret.
QString errorName(SecretStore::Error error);

} // namespace brindlet
