#pragma once

#include "core/BuildInfo.h"

#include <QString>
#include <expected>
#include <system_error>
#include <variant>

namespace brindlet {

// The one folder everything of ours is stored in, inside a base folder the caller passes
// ($XDG_DATA_HOME). A name taken by anything without our marker is never used or changed;
// numbered names ("Brindlet 2" … "Brindlet 20") are tried instead.
class DataRoot {
public:
    enum class ResolveError {
        noUsableFolder, // every candidate name is taken by something not ours
    };
    // File-system errors are errno values (std::system_category).
    using Error = std::variant<ResolveError, std::error_code>;

    static constexpr const char* preferredName = "Brindlet";
    static constexpr const char* markerName = ".brindlet-store";
    static constexpr const char* markerFormat = "app.brindlet.store";
    static constexpr const char* filesFolderName = "Files";
    static constexpr int candidateCount = 20;
    // A marker of this many bytes or more is not ours; no more than this is ever read.
    static constexpr qsizetype markerReadLimit = 4096;

    explicit DataRoot(QString path) : m_path(std::move(path)) {}

    // Release builds use "Brindlet"; every other flavour a folder of its own ("Brindlet Dev",
    // "Brindlet New", "Brindlet Test"), so that a test or new-user start never empties the
    // release folder.
    static QString preferredNameFor(BuildFlavor flavor);

    // Finds or makes the data folder (mode 0700) of the flavour inside base, making base first.
    static std::expected<DataRoot, Error> resolve(const QString& base, BuildFlavor flavor);

    // Empties the data folder except for its marker. Symbolic links are removed, never followed;
    // read-only subfolders are made writable first. Stops at the first failed removal.
    std::expected<void, std::error_code> removeContents() const;

    // Makes a folder and its missing parents with mode 0700 (the data folder's subfolders hold
    // the user's clipboard and files). An existing folder is left as it is.
    static std::expected<void, std::error_code> makePrivateFolder(const QString& path);

    const QString& path() const { return m_path; }
    QString settingsFolder() const;
    QString usageLogFolder() const;
    QString debugFolder() const;
    QString filesFolder() const;

    friend bool operator==(const DataRoot&, const DataRoot&) = default;

private:
    QString m_path;
};

inline const char* errorName(DataRoot::ResolveError error) {
    switch (error) {
    case DataRoot::ResolveError::noUsableFolder:
        return "DataRoot::ResolveError::noUsableFolder";
    }
    return "DataRoot::ResolveError";
}

} // namespace brindlet
