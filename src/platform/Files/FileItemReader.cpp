/*
 * Turns the answer of one statx call into a FileItem. One entry point takes a full path, the other
 * a name relative to an open folder, and both pass the values to fromStatx. The mode decides the
 * type of folders, links and special files; for the rest the name does.
 */
#include "platform/Files/FileItemReader.h"
#include "platform/Files/MimeTypesByName.h"
#include "platform/Files/NativePath.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace brindlet {

namespace {

std::optional<QDateTime> date(const struct statx_timestamp& stamp) {
    // Anything finer than a millisecond is dropped: 5 s and 250999999 ns give 5250.
    const qint64 msecs = stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// No value means a regular file, folder or link, which typeOf tells apart.
std::optional<QString> specialType(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("inode/fifo");
    if (S_ISSOCK(mode))
        return QStringLiteral("inode/socket");
    if (S_ISCHR(mode))
        return QStringLiteral("inode/chardevice");
    if (S_ISBLK(mode))
        return QStringLiteral("inode/blockdevice");
    return std::nullopt;
}

std::optional<FileItem> fromStatx(const struct statx& values, const QString& path) {
    FileItem::Values item;
    item.path = path;
    // Without a slash lastIndexOf gives -1, so the whole path becomes the name.
    item.name = path.mid(path.lastIndexOf(u'/') + 1);
    if (const QString readable = NativePath::readable(item.name); readable != item.name)
        item.displayName = readable;
    // The mode means nothing unless the mask reports the type; without it the item counts as
    // neither folder nor link.
    const bool hasType = values.stx_mask & STATX_TYPE;
    item.isDirectory = hasType && S_ISDIR(values.stx_mode);
    item.isSymbolicLink = hasType && S_ISLNK(values.stx_mode);
    item.isHidden = item.name.startsWith(u'.');
    if (values.stx_mask & STATX_SIZE)
        item.size = static_cast<qint64>(values.stx_size);
    if (values.stx_mask & STATX_MTIME)
        item.modified = date(values.stx_mtime);
    if (values.stx_mask & STATX_BTIME)
        item.created = date(values.stx_btime);
    // A FIFO, socket or device is no file of the type its name says: nothing may open it as one.
    const std::optional<QString> special = hasType ? specialType(values.stx_mode) : std::nullopt;
    item.typeIdentifier =
        special ? *special : FileItemReader::typeOf(item.name, item.isDirectory, item.isSymbolicLink);
    item.kind = FileItem::kindOfType(item.typeIdentifier);
    // Device and inode are set together, since an inode number names a file only within its
    // volume.
    if (values.stx_mask & STATX_INO) {
        item.device = quint64(makedev(values.stx_dev_major, values.stx_dev_minor));
        item.inode = quint64(values.stx_ino);
    }
    return FileItem::make(std::move(item));
}

// This is a request, not a promise: a file system may keep no birth time, for instance, so
// fromStatx tests the returned mask before using each value.
constexpr unsigned int wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO;

} // namespace

std::optional<FileItem> FileItemReader::read(const QString& path) {
    const auto native = NativePath::encode(path);
    struct statx values {};
    // The test for an encodable path must stay first, because the statx call dereferences it.
    if (!native ||
        ::statx(AT_FDCWD, native->constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &values) != 0)
        return std::nullopt;
    return fromStatx(values, path);
}

std::optional<FileItem> FileItemReader::readAt(int folder, const QByteArray& name, const QString& path) {
    struct statx values {};
    // The name is looked up from the descriptor, so the entry is found even if the folder has been
    // renamed meanwhile; the path only fills in the item.
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &values) != 0)
        return std::nullopt;
    return fromStatx(values, path);
}

QString FileItemReader::typeOf(const QString& name, bool isDirectory, bool isSymbolicLink) {
    if (isDirectory)
        return QStringLiteral("inode/directory");
    if (isSymbolicLink)
        return QStringLiteral("inode/symlink");
    // By the name alone: asking with a path would read the file's attributes as well.
    const QString type = MimeTypesByName::shared().typeOf(name);
    return type.isEmpty() ? QStringLiteral("application/octet-stream") : type;
}

} // namespace brindlet
