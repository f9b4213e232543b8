#include "platform/Files/FileIdentity.h"

#include "platform/Files/NativePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace brindlet {

namespace {

// The identity of the entry `name` in the folder `folder` (a descriptor or AT_FDCWD).
std::optional<FileIdentity> identityAt(int folder, const char* name) {
    struct statx values {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO | STATX_BTIME, &values) != 0 ||
        !(values.stx_mask & STATX_INO))
        return std::nullopt;
    FileIdentity identity{quint64(makedev(values.stx_dev_major, values.stx_dev_minor)),
                          quint64(values.stx_ino),
                          {},
                          std::nullopt};
    if (values.stx_mask & STATX_BTIME)
        identity.birth = QDateTime::fromMSecsSinceEpoch(
            qint64(values.stx_btime.tv_sec) * 1000 + values.stx_btime.tv_nsec / 1000000, Qt::UTC);
    alignas(struct file_handle) unsigned char buffer[sizeof(struct file_handle) + MAX_HANDLE_SZ] = {};
    auto* handle = reinterpret_cast<struct file_handle*>(buffer);
    handle->handle_bytes = MAX_HANDLE_SZ;
    int mount = 0;
    if (::name_to_handle_at(folder, name, handle, &mount, 0) == 0) {
        identity.handle = QByteArray::number(handle->handle_type) + ':';
        identity.handle.append(reinterpret_cast<const char*>(buffer + sizeof(struct file_handle)),
                               handle->handle_bytes);
    }
    return identity;
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    const auto native = NativePath::encode(path);
    return native ? identityAt(AT_FDCWD, native->constData()) : std::nullopt;
}

bool FileIdentity::isSameFile(const FileIdentity& other) const {
    if (device != other.device || inode != other.inode)
        return false;
    if (!handle.isEmpty() && !other.handle.isEmpty())
        return handle == other.handle;
    return birth && other.birth && *birth == *other.birth;
}

std::optional<QString> FileIdentity::findIn(const QString& folder, const FileIdentity& identity) {
    const auto native = NativePath::encode(folder);
    if (!native)
        return std::nullopt;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(native->constData()), ::closedir);
    if (!entries)
        return std::nullopt;
    // The listing's inode numbers find the entry without looking at each one; where a file system
    // lists other numbers than it reports (an overlay), every entry is looked at.
    for (const bool byListedNumber : {true, false}) {
        ::rewinddir(entries.get());
        while (const dirent* entry = ::readdir(entries.get())) {
            if (byListedNumber && quint64(entry->d_ino) != identity.inode)
                continue;
            const auto found = identityAt(::dirfd(entries.get()), entry->d_name);
            if (found && found->device == identity.device && found->inode == identity.inode)
                // The number is found once; a file that only took it over is not the item.
                return identity.isSameFile(*found)
                           ? std::optional(NativePath::decode(*native + '/' + entry->d_name))
                           : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace brindlet
