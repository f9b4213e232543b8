#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace brindlet {

// What names an item whatever its name: its volume and inode, which stay the same when another
// program renames it within its volume. The inode number alone does not: a volume gives a deleted
// file's number to the next new file, so a second mark tells one file from a later one.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    // The file system's handle of the file, which holds the inode's generation; empty when the
    // volume gives none.
    QByteArray handle;
    // Its birth time, when the volume keeps one: the mark where there is no handle.
    std::optional<QDateTime> birth;

    // Of the item itself (a symbolic link is not followed); none when nothing stands at the path.
    static std::optional<FileIdentity> of(const QString& path);
    // The entry of the folder that is the item; none when the folder holds it under no name, or
    // when nothing tells the entry with its number from a later file.
    static std::optional<QString> findIn(const QString& folder, const FileIdentity& identity);

    // The same file, as far as can be told: the same number and the same mark. Without a mark on
    // both sides it is not known to be the same.
    bool isSameFile(const FileIdentity& other) const;
};

} // namespace brindlet
