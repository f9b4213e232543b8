/*
 * Reads a file's date and size, reads its content up to a limit and sets its modification date.
 * Each operation is a separate call by path that keeps no state, so the file may change between
 * two of them.
 */
#include "platform/Files/FileStamp.h"
#include "platform/Files/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

constexpr qint64 chunk = 65536;

QDateTime dateOf(qint64 seconds, qint64 nanoseconds) {
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, Qt::UTC);
}

} // namespace

std::expected<FileStamp, int> FileStamp::of(const QString& path) {
    struct statx values {};
    if (::statx(AT_FDCWD, NativePath::encode(path).value_or(QByteArray()).constData(), AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_SIZE | STATX_MTIME, &values) != 0)
        return std::unexpected(errno);
    FileStamp stamp;
    // A value the file system did not supply stays empty instead of becoming a zero date or size.
    if (values.stx_mask & STATX_MTIME)
        stamp.modified = dateOf(values.stx_mtime.tv_sec, values.stx_mtime.tv_nsec);
    if (values.stx_mask & STATX_SIZE)
        stamp.size = qint64(values.stx_size);
    stamp.isRegular = (values.stx_mask & STATX_TYPE) && S_ISREG(values.stx_mode);
    return stamp;
}

std::expected<QByteArray, int> FileStamp::readAtMost(const QString& path, qint64 cap) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type is then
    // checked on the descriptor, so the file checked is the file read.
    const int file = ::open(NativePath::encode(path).value_or(QByteArray()).constData(),
                            O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return std::unexpected(errno);
    // Every exit after the open goes through here to close the descriptor. The errno argument is
    // evaluated before the close, which could change it.
    const auto answer = [file](std::expected<QByteArray, int> result) {
        ::close(file);
        return result;
    };
    struct stat status {};
    if (::fstat(file, &status) != 0)
        return answer(std::unexpected(errno));
    if (S_ISDIR(status.st_mode))
        return answer(std::unexpected(EISDIR));
    if (!S_ISREG(status.st_mode))
        return answer(std::unexpected(EINVAL));
    QByteArray bytes;
    // One byte past the cap ends the loop. With a cap of 100000, full reads take 65536 and then
    // 34465 bytes, 100001 in all.
    while (bytes.size() <= cap) {
        const qint64 wanted = std::min(cap + 1 - qint64(bytes.size()), chunk);
        const qsizetype start = bytes.size();
        bytes.resize(start + wanted);
        const ssize_t got = ::read(file, bytes.data() + start, size_t(wanted));
        if (got < 0) {
            if (errno == EINTR) {
                // An interrupted read delivered nothing, so the space added for it is taken back
                // before the retry.
                bytes.resize(start);
                continue;
            }
            return answer(std::unexpected(errno));
        }
        bytes.resize(start + got);
        if (got == 0)
            break;
    }
    return answer(bytes);
}

std::optional<int> FileStamp::setModified(const QString& path, const QDateTime& date) {
    const qint64 msecs = date.toMSecsSinceEpoch();
    // The first entry is the access time, left as it is. For the second, 1500 ms become 1 s and
    // 500000000 ns.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {msecs / 1000, (msecs % 1000) * 1000000}};
    if (::utimensat(AT_FDCWD, NativePath::encode(path).value_or(QByteArray()).constData(), times, 0) != 0)
        return errno;
    return std::nullopt;
}

} // namespace brindlet
