#include "core/Storage/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

RegularFile::Failure unreadable(int error) {
    return {RegularFile::Problem::Unreadable, qt_error_string(error), 0};
}

} // namespace

std::expected<RegularFile::Stream, RegularFile::Failure> RegularFile::open(const QString& path,
                                                                           qsizetype limit) {
    return openNative(QFile::encodeName(path), limit);
}

std::expected<RegularFile::Stream, RegularFile::Failure> RegularFile::openNative(const QByteArray& path,
                                                                                 qsizetype limit) {
    // The kind is looked at before anything is opened: opening a FIFO lets its waiting writer through
    // (to die of SIGPIPE at the close) and opening a device can reset or rewind it. A path-only
    // descriptor opens nothing, and the regular file it holds is then opened through it, so no
    // FIFO put at the path meanwhile is reached.
    const FileDescriptor place(::open(path.constData(), O_PATH | O_CLOEXEC));
    if (place.get() < 0)
        return std::unexpected(unreadable(errno));
    struct stat status {};
    if (::fstat(place.get(), &status) != 0)
        return std::unexpected(unreadable(errno));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(Failure{Problem::NotRegular, qt_error_string(EINVAL), 0});
    FileDescriptor file(::open(QByteArray("/proc/self/fd/" + QByteArray::number(place.get())).constData(),
                               O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return std::unexpected(unreadable(errno));
    if (status.st_size > limit)
        return std::unexpected(Failure{Problem::TooLarge, QString(), qint64(status.st_size)});
    return Stream(std::move(file), qint64(status.st_size), limit + 1);
}

std::expected<RegularFile::Stream, RegularFile::Failure> RegularFile::open(const QString& path) {
    return open(path, std::numeric_limits<qsizetype>::max() - 1);
}

std::expected<RegularFile::Stream, RegularFile::Failure> RegularFile::openNative(const QByteArray& path) {
    return openNative(path, std::numeric_limits<qsizetype>::max() - 1);
}

QString RegularFile::Stream::openedPath() const {
    return QStringLiteral("/proc/self/fd/%1").arg(m_file.get());
}

std::expected<qsizetype, RegularFile::Failure> RegularFile::Stream::read(char* into, qsizetype room) {
    room = std::min(room, m_left);
    for (;;) {
        if (room <= 0)
            return 0;
        const ssize_t count = ::read(m_file.get(), into, size_t(room));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::unexpected(unreadable(errno));
        m_left -= count;
        return qsizetype(count);
    }
}

std::expected<QByteArray, RegularFile::Failure> RegularFile::read(const QString& path, qsizetype limit) {
    auto stream = open(path, limit);
    if (!stream)
        return std::unexpected(stream.error());
    // Sized by the file, grown only if it grows while being read.
    QByteArray bytes(qMin<qsizetype>(limit + 1, qsizetype(stream->size()) + 1), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < limit + 1) {
        if (filled == bytes.size())
            bytes.resize(qMin<qsizetype>(limit + 1, bytes.size() * 2));
        const auto count = stream->read(bytes.data() + filled, bytes.size() - filled);
        if (!count)
            return std::unexpected(count.error());
        if (*count == 0)
            break;
        filled += *count;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace brindlet
