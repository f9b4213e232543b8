/*
 * Asks the kernel which device a path lies on and how much space is left there; a path that cannot
 * be encoded or looked up gives no value instead of an error. For a list, each answer is written
 * to the slot of its path, so the result keeps the input's length and order, and failed lookups
 * keep a default entry.
 */
#include "platform/Files/LocalVolumeFacts.h"

#include "platform/Files/NativePath.h"

#include <QScopeGuard>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace brindlet {

std::optional<quint64> LocalVolumeFacts::device(const QString& path) const {
    const auto native = NativePath::encode(path);
    struct stat status {};
    if (!native || ::stat(native->constData(), &status) != 0)
        return std::nullopt;
    return quint64(status.st_dev);
}

namespace {

// Reads paths[begin, end) into entries, opening each folder once for a run of paths inside it.
void readEntries(const QStringList& paths, qsizetype begin, qsizetype end, VolumeFacts::Entry* entries) {
    QByteArray openFolder;
    int folder = -1;
    const auto closeFolder = qScopeGuard([&] {
        if (folder >= 0)
            ::close(folder);
    });
    for (qsizetype i = begin; i < end; ++i) {
        const auto native = NativePath::encode(paths[i]);
        if (!native)
            continue;
        const QByteArray name = native->mid(native->lastIndexOf('/') + 1);
        const QByteArray parent = NativePath::parentOf(*native);
        // Only the last folder is remembered: /a/x, /a/y, /b/z opens two folders, but /a/x, /b/z,
        // /a/y opens three. One that fails to open is not tried again during its run, and its
        // paths go to lstat.
        if (parent != openFolder) {
            if (folder >= 0)
                ::close(folder);
            folder = ::open(parent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            openFolder = parent;
        }
        struct stat status {};
        const bool read = folder >= 0 && !name.isEmpty() && name != ".." && name != "."
                              ? ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
                              : ::lstat(native->constData(), &status) == 0;
        if (!read)
            continue;
        VolumeFacts::Entry& entry = entries[i];
        // Must be read before the stat below overwrites status. A link gets the device of its
        // target, and a dangling one gets none.
        entry.isLink = S_ISLNK(status.st_mode);
        if (!entry.isLink)
            entry.device = quint64(status.st_dev);
        else if (::stat(native->constData(), &status) == 0)
            entry.device = quint64(status.st_dev);
    }
}

} // namespace

QList<VolumeFacts::Entry> LocalVolumeFacts::entries(const QStringList& paths) const {
    QList<Entry> result(paths.size());
    readEntries(paths, 0, paths.size(), result.data());
    return result;
}

std::optional<qint64> LocalVolumeFacts::availableBytes(const QString& path) const {
    const auto native = NativePath::encode(path);
    struct statvfs volume {};
    if (!native || ::statvfs(native->constData(), &volume) != 0)
        return std::nullopt;
    // Counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096 give
    // 4096000 bytes.
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

} // namespace brindlet
