/*
 * Describes where a web-server sign-in applies, turns that into a text key and back, and tests
 * URLs against it. make() lower-cases the host and scheme, and serves() and isSecure() compare
 * with lower-case text, so an area built in another way must already be lower case. fromKey()
 * takes the strings as they stand in the key.
 */
#include "core/Pages/SignInArea.h"

#include <QHashFunctions>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace brindlet {

SignInArea SignInArea::make(const std::optional<QUuid>& store, const QString& host, qint64 port,
                            const QString& scheme, const QString& realm, const QString& method) {
    // Realm and method keep their case, so areas differing only there get different keys.
    return {store, host.toLower(), port, scheme.toLower(), realm, method};
}

qint64 SignInArea::usualPort(const QString& scheme) {
    if (scheme == u"http")
        return 80;
    if (scheme == u"https")
        return 443;
    return 0;
}

QString SignInArea::key() const {
    // QJsonObject keeps its members sorted, and the compact form leaves "/" and non-ASCII unescaped.
    QJsonObject object{
        {QStringLiteral("method"), method}, {QStringLiteral("port"), port},
        {QStringLiteral("realm"), realm},   {QStringLiteral("scheme"), scheme},
        {QStringLiteral("server"), server},
    };
    // Without a store the member is left out, which fromKey() reads back as no store.
    if (store)
        object.insert(QStringLiteral("store"), store->toString(QUuid::WithoutBraces).toUpper());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<SignInArea> SignInArea::fromKey(const QString& key) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(key.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    for (const char* name : {"server", "scheme", "realm", "method"})
        if (!object.value(QLatin1String(name)).isString())
            return std::nullopt;
    const QJsonValue port = object.value(QStringLiteral("port"));
    // The NaN default also fails the trunc comparison below, as NaN never equals itself. The upper
    // bound is exclusive because it stands for 2^63, one more than qint64 can hold.
    const double number = port.toDouble(std::nan(""));
    // Exactly representable whole numbers within the signed 64-bit range.
    if (!port.isDouble() || std::trunc(number) != number || number < -9.2233720368547758e18 ||
        number >= 9.2233720368547758e18)
        return std::nullopt;
    std::optional<QUuid> store;
    const QJsonValue storeValue = object.value(QStringLiteral("store"));
    if (!storeValue.isUndefined() && !storeValue.isNull()) {
        const QUuid uuid = QUuid::fromString(storeValue.toString());
        // fromString() gives a null UUID for malformed text, so a store that is present but
        // unreadable rejects the whole key instead of passing as no store.
        if (!storeValue.isString() || uuid.isNull())
            return std::nullopt;
        store = uuid;
    }
    return SignInArea{store,
                      object.value(QStringLiteral("server")).toString(),
                      static_cast<qint64>(number),
                      object.value(QStringLiteral("scheme")).toString(),
                      object.value(QStringLiteral("realm")).toString(),
                      object.value(QStringLiteral("method")).toString()};
}

QString SignInArea::site() const {
    if (port == usualPort(scheme))
        return server;
    return server + u':' + QString::number(port);
}

bool SignInArea::serves(const QUrl& url) const {
    const QString urlScheme = url.scheme().toLower();
    if (urlScheme != scheme)
        return false;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty() || host != server)
        return false;
    return url.port(static_cast<int>(usualPort(urlScheme))) == port;
}

bool SignInArea::isSecure() const {
    return scheme == u"https" || server == u"localhost" || server == u"::1" || server == u"[::1]" ||
           server.startsWith(u"127.");
}

size_t qHash(const SignInArea& area, size_t seed) {
    // An absent store is hashed as an empty string, which no UUID's text equals.
    return qHashMulti(seed, area.store ? area.store->toString() : QString(), area.server, area.port,
                      area.scheme, area.realm, area.method);
}

} // namespace brindlet
