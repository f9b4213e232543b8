#include "platform/Files/LocalVolumeFacts.h"

#include "platform/Files/NativePath.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace brindlet {

std::optional<quint64> LocalVolumeFacts::device(const QString& path) const {
    const auto native = NativePath::encode(path);
    struct stat status {};
    if (!native || ::stat(native->constData(), &status) != 0)
        return std::nullopt;
    return quint64(status.st_dev);
}

std::optional<qint64> LocalVolumeFacts::availableBytes(const QString& path) const {
    const auto native = NativePath::encode(path);
    struct statvfs volume {};
    if (!native || ::statvfs(native->constData(), &volume) != 0)
        return std::nullopt;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

} // namespace brindlet
