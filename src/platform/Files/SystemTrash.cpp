#include "platform/Files/SystemTrash.h"

#include "platform/Files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

bool SystemTrash::holds(const QString& path) const {
    const QString files = QFileInfo(path).absolutePath();
    if (QFileInfo(files).fileName() != QLatin1String("files"))
        return false;
    const QFileInfo root(QFileInfo(files).absolutePath());
    if (!QFileInfo(root.filePath() + QStringLiteral("/info")).isDir())
        return false;
    const QString home =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    const QString user = QString::number(::getuid());
    return QDir::cleanPath(root.filePath()) == QDir::cleanPath(home) ||
           root.fileName() == QStringLiteral(".Trash-") + user ||
           (root.fileName() == user && QFileInfo(root.absolutePath()).fileName() == QLatin1String(".Trash"));
}

void SystemTrash::forget(const QString& inTrash) {
    const QString info = infoPath(inTrash);
    if (!info.isEmpty())
        QFile::remove(info);
}

} // namespace brindlet
