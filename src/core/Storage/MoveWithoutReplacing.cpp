/*
 * Moves a file in up to three ways, from the strictest to the weakest: a rename that refuses a
 * taken name, a hard link followed by removal of the old name, and last a look at the target
 * followed by a plain rename. A later way is tried only when the errno of the one before means
 * that the call isn't supported there; another errno goes straight back to the caller.
 */
#include "core/Storage/MoveWithoutReplacing.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

// EINVAL counts because renameat2 gives it when the file system doesn't know the flag. EEXIST must
// stay out, or a taken name would lead to the next way.
bool lacksCall(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace

const MoveCalls& MoveCalls::system() {
    static const MoveCalls calls{
        [](const QByteArray& from, const QByteArray& to) {
            return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0
                       ? 0
                       : errno;
        },
        [](const QByteArray& from, const QByteArray& to) {
            return ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
        },
    };
    return calls;
}

std::optional<int> moveWithoutReplacing(const QString& from, const QString& to) {
    return moveWithoutReplacing(from, to, MoveCalls::system());
}

std::optional<int> moveWithoutReplacing(const QString& from, const QString& to, const MoveCalls& calls) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int renamed = calls.renameNoReplace(source, target);
    if (renamed == 0)
        return std::nullopt;
    if (!lacksCall(renamed))
        return renamed;
    // File systems without RENAME_NOREPLACE: link refuses an existing target too.
    const int linked = calls.link(source, target);
    if (linked == 0) {
        if (::unlink(source.constData()) != 0) {
            // Kept before the new name is taken back, since that unlink may overwrite errno.
            const int error = errno;
            ::unlink(target.constData());
            return error;
        }
        return std::nullopt;
    }
    if (linked != EPERM && !lacksCall(linked))
        return linked;
    // Nor hard links (FAT, some network shares): look first, then move; the narrowest window left.
    struct stat status {};
    // With lstat a symbolic link that leads nowhere still counts as a taken name.
    if (::lstat(target.constData(), &status) == 0)
        return EEXIST;
    if (::rename(source.constData(), target.constData()) != 0)
        return errno;
    return std::nullopt;
}

} // namespace brindlet
