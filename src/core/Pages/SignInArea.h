#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace brindlet {

// One place that asks for an HTTP sign-in: a server's realm as seen from one website data store.
// Pages with separate stores keep separate sign-ins for the same server.
struct SignInArea {
    std::optional<QUuid> store; // none: a store without an identifier
    QString server;             // host, lower case when built from a challenge
    qint64 port = 0;
    QString scheme; // lower case when built from a challenge; may be empty
    QString realm;  // as the server sent it
    QString method;

    // The method of every challenge the web engine hands us: it does not tell Basic from Digest.
    static inline const QString httpMethod = QStringLiteral("http");

    // Host and scheme lower-cased, the rest as given.
    static SignInArea make(const std::optional<QUuid>& store, const QString& host, qint64 port,
                           const QString& scheme, const QString& realm, const QString& method = httpMethod);
    // Reads an area back from its key text; nothing when the text is no valid key.
    static std::optional<SignInArea> fromKey(const QString& key);

    // Compact JSON with sorted members and no "store" member without a store; the account name of
    // the area's keyring item.
    QString key() const;
    // The host, with ":" and the port when it is not the scheme's usual one.
    QString site() const;
    // Whether a page address belongs to this place: same scheme, host and port.
    bool serves(const QUrl& url) const;
    // A sign-in sent here cannot be read on the way: https, or a host on this machine.
    bool isSecure() const;

    static qint64 usualPort(const QString& scheme);

    friend bool operator==(const SignInArea&, const SignInArea&) = default;
};

size_t qHash(const SignInArea& area, size_t seed = 0);

} // namespace brindlet
