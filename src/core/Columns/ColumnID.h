#pragma once

#include "core/JSONValue.h"

#include <QList>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// The identity of a column: one of the built-in tools or a page column's "page:" identity.
// Any string is an identity; readers of stored values bound their length themselves.
struct ColumnID {
    QString rawValue;

    ColumnID() = default;
    explicit ColumnID(QString raw) : rawValue(std::move(raw)) {}

    static const ColumnID files;
    static const ColumnID notes;
    static const ColumnID clipboard;
    static const ColumnID calendar;
    // The built-in tools in the order every list of all columns shows them.
    static const QList<ColumnID> builtIn;

    bool isBuiltIn() const;
    QString description() const { return rawValue; }

    // The bare string.
    JSONValue json() const { return JSONValue(rawValue); }
    static std::optional<ColumnID> fromJson(const JSONValue& value);

    friend bool operator==(const ColumnID&, const ColumnID&) = default;
    // Plain string order, so maps keyed by identity iterate in a stable order.
    friend bool operator<(const ColumnID& a, const ColumnID& b) { return a.rawValue < b.rawValue; }
};

inline const ColumnID ColumnID::files{QStringLiteral("files")};
inline const ColumnID ColumnID::notes{QStringLiteral("notes")};
inline const ColumnID ColumnID::clipboard{QStringLiteral("clipboard")};
inline const ColumnID ColumnID::calendar{QStringLiteral("calendar")};
inline const QList<ColumnID> ColumnID::builtIn{ColumnID::files, ColumnID::notes, ColumnID::clipboard,
                                               ColumnID::calendar};

size_t qHash(const ColumnID& id, size_t seed = 0);
QDebug operator<<(QDebug debug, const ColumnID& id);

} // namespace brindlet
