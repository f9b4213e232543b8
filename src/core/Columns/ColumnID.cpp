/*
 * Tells built-in columns from the rest, reads an identity from JSON and gives it a hash and a
 * debug form.
 */
#include "core/Columns/ColumnID.h"

#include <QDebug>
#include <QHashFunctions>

namespace brindlet {

bool ColumnID::isBuiltIn() const {
    return builtIn.contains(*this);
}

std::optional<ColumnID> ColumnID::fromJson(const JSONValue& value) {
    if (const auto text = value.stringValue())
        return ColumnID(*text);
    return std::nullopt;
}

// Equality compares rawValue alone as well, so equal identities hash alike.
size_t qHash(const ColumnID& id, size_t seed) {
    return qHash(id.rawValue, seed);
}

QDebug operator<<(QDebug debug, const ColumnID& id) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "ColumnID(" << id.rawValue << ')';
    return debug;
}

} // namespace brindlet
