#pragma once

#include "core/Files/FolderReference.h"
#include "core/JSONValue.h"

#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// The tool's standard folder, or a folder the user chose.
struct FolderLocation {
    std::optional<FolderReference> reference; // none: standard

    static FolderLocation standard() { return {}; }
    static FolderLocation custom(FolderReference reference) { return {std::move(reference)}; }

    bool isStandard() const { return !reference.has_value(); }
    std::optional<QString> referenceID() const;

    // "standard", or the reference's object.
    JSONValue json() const;
    static std::optional<FolderLocation> fromJson(const JSONValue& value);

    friend bool operator==(const FolderLocation&, const FolderLocation&) = default;
};

size_t qHash(const FolderLocation& location, size_t seed = 0);

QDebug operator<<(QDebug debug, const FolderLocation& location);

} // namespace brindlet
