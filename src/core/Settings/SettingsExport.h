#pragma once

#include "core/Files/FolderReference.h"
#include "core/JSONValue.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Storage/PropertyList.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>

namespace brindlet {

// The rules of carrying settings to another computer and back, and of resetting them: pure
// functions over settings documents. The export file is a property list (".brindletsettings").
struct SettingsExport {
    static constexpr const char* app = "Brindlet";
    static constexpr int format = 1;
    static constexpr const char* fileExtension = "brindletsettings";
    static constexpr qsizetype maximumSize = 4 * 1024 * 1024;

    // Settings that record what this computer has shown, asked or made: never exported or
    // imported, and kept by every import and reset.
    static const QSet<QString>& localOnly();
    // The folder-location settings, always handled in this order: "files.shelf", "notes.folder".
    static const QStringList& locations();

    enum class DecodeError { TooLarge, NotAPropertyList, NotOurs, NewerFormat };
    using Resolves = std::function<bool(const FolderReference&)>;

    static bool isExported(const QString& name);

    static std::expected<QByteArray, PropertyList::WriteError> encode(const SettingsDocument& document,
                                                                      const QDateTime& exported);
    static std::expected<SettingsDocument, DecodeError> decode(const QByteArray& bytes);
    // Reads a chosen file: a regular file only, its size checked before reading, never more than
    // the limit and one byte. A file that cannot be read gives NotAPropertyList.
    static std::expected<SettingsDocument, DecodeError> decodeFile(const QString& path);

    // What replaces the current settings after an import; `resolves` tells whether a folder
    // from the file can be used here.
    static SettingsDocument importing(const SettingsDocument& imported, const SettingsDocument& current,
                                      const Resolves& resolves);
    // Every custom shelf or notes folder that the document names (repeats possible).
    static QList<FolderReference> chosenLocations(const SettingsDocument& document);
    // What a reset leaves.
    static SettingsDocument reset(const SettingsDocument& current, bool keepingPagesAndFolders);

    // Conversions between the two value models; nothing where a value has no counterpart.
    static std::optional<PropertyList> propertyListObject(const JSONValue& value);
    static std::optional<JSONValue> jsonValue(const PropertyList& object);

    // The exported entries of incoming over the local-only and system entries of base.
    static SettingsDocument::Values applying(const SettingsDocument::Values& incoming,
                                             const SettingsDocument::Values& base);
    // Puts back the null entries of profile-owned settings that a property list cannot hold.
    static void restoreStandardValues(SettingsDocument::Values& values);
    // The custom location that belongs to no single profile; nothing for the standard folder.
    static std::optional<JSONValue> sharedLocation(const QString& name,
                                                   const SettingsDocument::Values& values);
    static void keepLocations(const SettingsDocument::Values& current, SettingsDocument::Values& result,
                              const Resolves& resolves);
};

} // namespace brindlet
