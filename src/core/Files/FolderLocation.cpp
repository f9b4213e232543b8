/*
 * Reads, writes and hashes a folder location, whose JSON has two shapes: a fixed text for the
 * standard folder or the object of a chosen one.
 */
#include "core/Files/FolderLocation.h"

#include <QDebug>
#include <QHashFunctions>

namespace brindlet {

namespace {
const QString standardText = QStringLiteral("standard");
}

std::optional<QString> FolderLocation::referenceID() const {
    if (reference)
        return reference->id;
    return std::nullopt;
}

JSONValue FolderLocation::json() const {
    return reference ? reference->json() : JSONValue(standardText);
}

std::optional<FolderLocation> FolderLocation::fromJson(const JSONValue& value) {
    // The shapes can't be confused, as FolderReference::fromJson takes only objects; any other
    // text gives nothing.
    if (value.stringValue() == standardText)
        return standard();
    if (auto reference = FolderReference::fromJson(value))
        return custom(std::move(*reference));
    return std::nullopt;
}

size_t qHash(const FolderLocation& location, size_t seed) {
    // The 0 or 1 mixed in tells the two shapes apart, so a chosen folder doesn't simply hash like
    // its bare reference.
    if (!location.reference)
        return qHash(0, seed);
    return qHash(*location.reference, qHash(1, seed));
}

QDebug operator<<(QDebug debug, const FolderLocation& location) {
    return debugJSON(debug, "FolderLocation", location.json());
}

} // namespace brindlet
