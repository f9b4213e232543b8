#pragma once

#include "core/Files/FileItem.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace brindlet {

// Makes FileItems from statx: links are not followed, the type comes from the name.
namespace FileItemReader {

// Nothing when the entry's values cannot be read (it vanished, or access was refused).
std::optional<FileItem> read(const QString& path);

// The entry `name` inside the open folder `folder`; `path` is its absolute path.
std::optional<FileItem> readAt(int folder, const QByteArray& name, const QString& path);

// The MIME type of an entry by its name; folders and links get the inode types.
QString typeOf(const QString& name, bool isDirectory, bool isSymbolicLink);

} // namespace FileItemReader

} // namespace brindlet
