/*
 * Asks the file system through statvfs and stat how much room a path's volume has and whether two
 * paths share one device.
 */
#include "platform/Files/VolumeRoom.h"

#include <QFile>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace brindlet {

std::optional<qint64> VolumeRoom::freeBytes(const QString& path) {
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(path).constData(), &volume) != 0)
        return std::nullopt;
    // f_bavail is counted in units of f_frsize: 1000 blocks of 4096 bytes give 4096000.
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

bool VolumeRoom::sameVolume(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

} // namespace brindlet
