#pragma once

#include "core/JSONValue.h"

#include <QByteArray>
#include <QStringList>

namespace brindlet {

// The favourite notes of one folder, in the user's order, as kept in the folder's hidden file.
// Keys of the file other than "favorites" are kept so that another writer's keys survive.
struct NoteFavorites {
    QStringList names;
    JSONValue::Object otherKeys;

    static inline const QString fileName = QStringLiteral(".brindlet-notes.json");
    // An earlier layout, read but never written.
    static inline const QString earlierFileName = QStringLiteral(".brindlet-favorites.json");

    NoteFavorites() = default;
    explicit NoteFavorites(QStringList names) : names(std::move(names)) {}

    // Never fail: damaged content gives no favourites.
    static NoteFavorites fromData(const QByteArray& data);
    static NoteFavorites fromEarlierData(const QByteArray& data);

    // The file's bytes; empty when the value cannot be encoded.
    QByteArray data() const;

    bool isEmpty() const { return names.isEmpty() && otherKeys.isEmpty(); }
    bool contains(const QString& name) const { return names.contains(name); }
    void toggle(const QString& name);
    void rename(const QString& from, const QString& to);
    // The given favourites in the given order first, then the others as they stood.
    void order(const QStringList& given);

    friend bool operator==(const NoteFavorites&, const NoteFavorites&) = default;
};

} // namespace brindlet
