/*
 * Converts a folder tab's view settings to JSON and back. Reading is all or nothing: every member
 * is read first and one check then accepts or refuses them together, so a caller can't receive a
 * half-filled view.
 */
#include "core/Files/FilesView.h"

namespace brindlet {

JSONValue FilesView::json() const {
    return JSONValue::Object{
        {QStringLiteral("mode"), JSONValue(rawValue(mode))},
        {QStringLiteral("iconSize"), JSONValue(iconSize)},
        {QStringLiteral("sortKey"), JSONValue(rawValue(sortKey))},
        {QStringLiteral("ascending"), JSONValue(ascending)},
    };
}

std::optional<FilesView> FilesView::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    // A missing member becomes a default JSONValue, so the typed reads below need no check of
    // their own.
    auto member = [&](const char* name) { return value[QString::fromLatin1(name)].value_or(JSONValue()); };
    const auto modeText = member("mode").stringValue();
    const auto mode = modeText ? enumFromRawValue<FilesViewMode>(*modeText) : std::nullopt;
    const auto iconSize = member("iconSize").intValue();
    const auto sortText = member("sortKey").stringValue();
    const auto sortKey = sortText ? enumFromRawValue<FileSortKey>(*sortText) : std::nullopt;
    const auto ascending = member("ascending").boolValue();
    // The size is checked before it is narrowed to int; 32 and 128 pass, 31 and 129 don't.
    if (!mode || !iconSize || *iconSize < minimumIconSize || *iconSize > maximumIconSize || !sortKey ||
        !ascending)
        return std::nullopt;
    return FilesView{*mode, int(*iconSize), *sortKey, *ascending};
}

} // namespace brindlet
