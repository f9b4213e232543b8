#include "platform/Files/ExclusiveRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

std::error_code lastError() {
    return {errno, std::system_category()};
}

bool sameItem(const QByteArray& a, const QByteArray& b) {
    struct stat first {};
    struct stat second {};
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

std::error_code renameExclusive(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    const int error = errno;
    if (error == EEXIST) {
        // Only the letter case changes on a volume that ignores case: the item is its own destination.
        if (sameItem(from, to))
            return ::rename(from.constData(), to.constData()) == 0 ? std::error_code() : lastError();
        return {EEXIST, std::system_category()};
    }
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return {error, std::system_category()};
    struct stat status {};
    if (::lstat(from.constData(), &status) != 0)
        return lastError();
    // No exclusive rename on this file system: a hard link fails on a taken name.
    if (!S_ISDIR(status.st_mode)) {
        if (::link(from.constData(), to.constData()) == 0) {
            if (::unlink(from.constData()) == 0)
                return {};
            const std::error_code unlinkError = lastError();
            ::unlink(to.constData());
            return unlinkError;
        }
        if (errno != EPERM && errno != ENOTSUP && errno != EMLINK)
            return lastError();
    }
    // Neither: test, then rename.
    if (::lstat(to.constData(), &status) == 0)
        return {EEXIST, std::system_category()};
    return ::rename(from.constData(), to.constData()) == 0 ? std::error_code() : lastError();
}

} // namespace brindlet
