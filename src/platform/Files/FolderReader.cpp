/*
 * Lists a folder through a directory stream and makes each entry's item from the stream's
 * descriptor. Both system calls sit behind virtual methods; the faulty reader sets errno and
 * returns null in one of them, which read() handles like a real failure.
 */
#include "platform/Files/FolderReader.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/NativePath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace brindlet {

std::expected<QList<FileItem>, FolderReader::Failure> FolderReader::read(const QString& path) const {
    const auto native = NativePath::encode(path);
    if (!native)
        return std::unexpected(Failure{Problem::missing, {}});
    const QByteArray& encoded = *native;
    struct stat status {};
    // stat follows links, so a link to a folder is listed like the folder.
    if (::stat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::unexpected(Failure{Problem::missing, {}});
    DIR* folder = openFolder(encoded);
    if (!folder)
        return std::unexpected(Failure{Problem::unreadable, qt_error_string(errno)});
    // The descriptor belongs to the stream and ends with closedir; it must not be closed on its
    // own.
    const int fd = ::dirfd(folder);
    const QString prefix = path.endsWith(u'/') ? path : path + u'/';
    QList<FileItem> items;
    for (;;) {
        // A null entry means the end or an error, and only errno tells which. It is cleared each
        // round because reading an item may have set it.
        errno = 0;
        const dirent* entry = nextEntry(folder);
        if (!entry)
            break;
        // This also drops "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray name(entry->d_name);
        // An entry that vanished since the folder was read is simply not listed.
        if (auto item = FileItemReader::readAt(fd, name, prefix + NativePath::decode(name)))
            items.append(std::move(*item));
    }
    // Saved before closedir can change it.
    const int error = errno;
    ::closedir(folder);
    // A listing that broke off is not answered in part.
    if (error != 0)
        return std::unexpected(Failure{Problem::unreadable, qt_error_string(error)});
    return items;
}

DIR* FolderReader::openFolder(const QByteArray& path) const {
    return ::opendir(path.constData());
}

dirent* FolderReader::nextEntry(DIR* folder) const {
    return ::readdir(folder);
}

DIR* FaultyFolderReader::openFolder(const QByteArray& path) const {
    if (m_step != Step::open)
        return FolderReader::openFolder(path);
    errno = m_error;
    return nullptr;
}

dirent* FaultyFolderReader::nextEntry(DIR* folder) const {
    if (m_step != Step::read)
        return FolderReader::nextEntry(folder);
    errno = m_error;
    return nullptr;
}

} // namespace brindlet
