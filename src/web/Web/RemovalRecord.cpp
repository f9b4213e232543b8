#include "web/Web/RemovalRecord.h"

#include "core/Log.h"
#include "core/Storage/MoveWithoutReplacing.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet::RemovalRecord {

namespace {

// The room each file keeps, and more than any list of removals grows to.
constexpr qsizetype room = 16384;
constexpr qint64 largest = qint64(4) << 20;

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray pathOf(const QString& folder, const QString& name) {
    return QFile::encodeName(QDir(folder).filePath(name));
}

bool lacksExchange(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Moves what lies at the list's name aside, under a name that no earlier one took; the errno
// when it could not.
std::optional<int> setAside(const QString& folder, const QDateTime& now) {
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    std::optional<int> error;
    for (int n = 1; n < 100; ++n) {
        const QString name = QStringLiteral("pending-removals.damaged-%1%2.json")
                                 .arg(stamp, n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        error = moveWithoutReplacing(QDir(folder).filePath(fileName), QDir(folder).filePath(name));
        if (!error) {
            qCWarning(Log::storage, "The list of website data removals is damaged; set aside as %s",
                      qUtf8Printable(name));
            return std::nullopt;
        }
        if (*error != EEXIST)
            break;
    }
    qCWarning(Log::storage, "The list of website data removals is damaged and could not be set aside");
    return error;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count =
            ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = EIO;
            return false;
        }
        written += count;
    }
    return true;
}

// The spare, opened for writing: never through a link, never a special file. Whatever else lies
// at its name is only a name in the store's own folder, and goes.
int openSpare(const QByteArray& spare) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(spare.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0 && errno != ELOOP)
            return -1;
        struct stat status {};
        if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
            return fd;
        if (fd >= 0)
            ::close(fd);
        if (::unlink(spare.constData()) != 0)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool present(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

} // namespace

std::expected<QJsonArray, QString> read(const QString& folder, const QDateTime& now) {
    const QByteArray path = pathOf(folder, fileName);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        if (errno == ENOENT)
            return QJsonArray();
        return std::unexpected(reason(errno));
    }
    if (S_ISDIR(status.st_mode))
        return std::unexpected(reason(EISDIR));
    if (S_ISREG(status.st_mode) && status.st_size <= largest) {
        // The file looked at, not one that a link put in its place since.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        QFile file;
        if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            const QJsonDocument document = QJsonDocument::fromJson(file.read(largest).trimmed());
            if (document.isArray())
                return document.array();
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    // Not a list this store wrote: a damaged one, a link or a special file.
    if (const std::optional<int> error = setAside(folder, now))
        return std::unexpected(reason(*error));
    return QJsonArray();
}

std::optional<QString> write(const QString& folder, const QJsonArray& removals) {
    const QByteArray record = pathOf(folder, fileName);
    struct stat status {};
    const bool exists = ::lstat(record.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        return reason(errno);
    if (exists && S_ISDIR(status.st_mode))
        return reason(EISDIR);
    // Its owner made it read-only. (A link or a special file is only replaced: none is a list.)
    if (exists && S_ISREG(status.st_mode) && ::access(record.constData(), W_OK) != 0)
        return reason(errno);

    const QByteArray spare = pathOf(folder, spareName);
    const int fd = openSpare(spare);
    if (fd < 0)
        return reason(errno);
    struct stat spareStatus {};
    ::fstat(fd, &spareStatus);
    QByteArray bytes = QJsonDocument(removals).toJson(QJsonDocument::Compact);
    bytes.append(std::max<qsizetype>(0, std::max<qsizetype>(room, spareStatus.st_size) - bytes.size()), ' ');
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return reason(error);
    }
    ::close(fd);
    if (::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, record.constData(), RENAME_EXCHANGE) != 0) {
        const int refused = errno;
        if (refused != ENOENT && !lacksExchange(refused))
            return reason(refused);
        // No list yet, or no exchange on this file system: the spare goes in, made anew next time.
        if (::rename(spare.constData(), record.constData()) != 0)
            return reason(errno);
    }
    syncFolder(folder);
    return std::nullopt;
}

void keepRoom(const QString& folder) {
    const QByteArray record = pathOf(folder, fileName);
    const QByteArray spare = pathOf(folder, spareName);
    // A first list goes in whole, so the spare may need a second write.
    for (int n = 0; n < 2 && !(present(record) && present(spare)); ++n) {
        const std::expected<QJsonArray, QString> current = read(folder);
        if (!current || write(folder, *current))
            return;
    }
}

} // namespace brindlet::RemovalRecord
