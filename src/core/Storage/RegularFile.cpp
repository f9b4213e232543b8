#include "core/Storage/RegularFile.h"
#include "core/Storage/FileDescriptor.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

RegularFile::Failure unreadable(int error) {
    return {RegularFile::Problem::Unreadable, qt_error_string(error), 0};
}

} // namespace

std::expected<QByteArray, RegularFile::Failure> RegularFile::read(const QString& path, qsizetype limit) {
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return std::unexpected(unreadable(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return std::unexpected(unreadable(errno));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(Failure{Problem::NotRegular, qt_error_string(EINVAL), 0});
    if (status.st_size > limit)
        return std::unexpected(Failure{Problem::TooLarge, QString(), qint64(status.st_size)});

    // Sized by the file, grown only if it grows while being read.
    QByteArray bytes(qMin<qsizetype>(limit + 1, qsizetype(status.st_size) + 1), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < limit + 1) {
        if (filled == bytes.size())
            bytes.resize(qMin<qsizetype>(limit + 1, bytes.size() * 2));
        const ssize_t count = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(unreadable(errno));
        }
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace brindlet
