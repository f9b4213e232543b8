#include "platform/Files/FileIdentity.h"

#include "platform/Files/NativePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace brindlet {

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    const auto native = NativePath::encode(path);
    struct stat status {};
    if (!native || ::lstat(native->constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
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
            struct stat status {};
            if (::fstatat(::dirfd(entries.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                quint64(status.st_dev) == identity.device && quint64(status.st_ino) == identity.inode)
                return NativePath::decode(*native + '/' + entry->d_name);
        }
    }
    return std::nullopt;
}

} // namespace brindlet
