#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace brindlet {

// A remembered web-server sign-in: the data of its keyring item.
struct SavedSignIn {
    QString name;
    QString password;

    // {"name", "password"}, compact UTF-8 JSON.
    QByteArray data() const;
    // Both members must be strings; others are ignored.
    static std::optional<SavedSignIn> fromData(const QByteArray& data);

    friend bool operator==(const SavedSignIn&, const SavedSignIn&) = default;
};

} // namespace brindlet
