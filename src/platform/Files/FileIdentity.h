#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brindlet {

// What names an item whatever its name: its volume and inode, which stay the same when another
// program renames it within its volume.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    // Of the item itself (a symbolic link is not followed); none when nothing stands at the path.
    static std::optional<FileIdentity> of(const QString& path);
    // The entry of the folder that is the item; none when the folder holds it under no name.
    static std::optional<QString> findIn(const QString& folder, const FileIdentity& identity);

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

} // namespace brindlet
