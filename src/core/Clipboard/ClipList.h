#pragma once

#include "core/JSONValue.h"

#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// A list of kept clips: the built-in favourites or one the user made.
struct ClipList {
    static constexpr qsizetype longestName = 40;
    static const QString favoritesID;
    static const ClipList favorites;

    QString id;
    QString name; // empty for the favourites

    bool isFavorites() const { return id == favoritesID; }

    // Trimmed, inner line feeds as spaces, at most 40 characters; nothing when blank.
    static std::optional<QString> nameFrom(const QString& text);

    JSONValue json() const;
    static std::optional<ClipList> fromJson(const JSONValue& json);

    friend bool operator==(const ClipList&, const ClipList&) = default;
};

QDebug operator<<(QDebug debug, const ClipList& list);

} // namespace brindlet
