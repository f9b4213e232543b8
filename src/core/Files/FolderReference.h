#pragma once

#include "core/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// A folder the user chose: identity, shown name, bookmark (on Linux the path again) and path.
struct FolderReference {
    static constexpr qsizetype maximumIDLength = 64;           // user-perceived characters
    static constexpr qsizetype maximumNameLength = 256;        // user-perceived characters
    static constexpr qsizetype maximumBookmarkLength = 262144; // characters of the Base64 text
    static constexpr qsizetype maximumPathBytes = 4096;        // UTF-8

    QString id;
    QString name;
    QByteArray bookmark;
    QString path;

    // {"id", "name", "bookmark" (standard Base64), "path"}.
    JSONValue json() const;
    static std::optional<FolderReference> fromJson(const JSONValue& value);

    // A folder-tab list ("files.tabs", "notes.tabs") read element by element: an unreadable
    // reference is skipped and logged, the rest kept. Nothing for a value that is not an array
    // of at most 10000 elements.
    static std::optional<QList<FolderReference>> listFromJson(const JSONValue& value);

    friend bool operator==(const FolderReference&, const FolderReference&) = default;
};

size_t qHash(const FolderReference& reference, size_t seed = 0);

QDebug operator<<(QDebug debug, const FolderReference& reference);

} // namespace brindlet
