/*
 * Turns a sign-in into JSON bytes and back; reading gives nothing unless the data has the expected
 * shape.
 */
#include "core/Pages/SavedSignIn.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace brindlet {

QByteArray SavedSignIn::data() const {
    return QJsonDocument(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("password"), password}})
        .toJson(QJsonDocument::Compact);
}

std::optional<SavedSignIn> SavedSignIn::fromData(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Malformed or empty data gives a null document, which is no object either.
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue name = document.object().value(QStringLiteral("name"));
    const QJsonValue password = document.object().value(QStringLiteral("password"));
    // A missing member reads as undefined and fails here, while empty strings pass.
    if (!name.isString() || !password.isString())
        return std::nullopt;
    return SavedSignIn{name.toString(), password.toString()};
}

} // namespace brindlet
