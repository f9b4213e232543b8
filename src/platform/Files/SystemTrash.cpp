#include "platform/Files/SystemTrash.h"

#include "platform/Files/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace brindlet {

SystemTrash::SystemTrash(FileCoordination& coordination) : m_coordination(coordination) {}

std::expected<QString, std::error_code> SystemTrash::moveToTrash(const QString& path) {
    const auto native = NativePath::encode(path);
    if (!native)
        return std::unexpected(native.error());
    const auto lock = m_coordination.lock({path});
    struct stat status {};
    if (::lstat(native->constData(), &status) != 0)
        return std::unexpected(std::error_code(errno, std::system_category()));
    QFile item(path);
    errno = 0;
    if (!item.moveToTrash())
        return std::unexpected(std::error_code(errno != 0 ? errno : EIO, std::system_category()));
    return item.fileName() == path ? QString() : item.fileName();
}

QString SystemTrash::infoPath(const QString& inTrash) {
    const QFileInfo item(inTrash);
    const QString files = item.absolutePath();
    if (QFileInfo(files).fileName() != QLatin1String("files"))
        return {};
    return QFileInfo(files).absolutePath() + QStringLiteral("/info/") + item.fileName() +
           QStringLiteral(".trashinfo");
}

void SystemTrash::forget(const QString& inTrash) {
    const QString info = infoPath(inTrash);
    if (!info.isEmpty())
        QFile::remove(info);
}

} // namespace brindlet
