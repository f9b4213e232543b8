#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <expected>
#include <optional>

namespace brindlet {

// What a file's content looks like from outside, links followed: when it last changed and how
// large it is. Failures answer the errno.
struct FileStamp {
    std::optional<QDateTime> modified;
    std::optional<qint64> size;
    bool isRegular = false;

    static std::expected<FileStamp, int> of(const QString& path);
    // At most `cap` + 1 bytes, so that a caller sees whether the file goes on. Only a regular file is
    // read (a FIFO or device could block or never end): others answer EISDIR or EINVAL.
    static std::expected<QByteArray, int> readAtMost(const QString& path, qint64 cap);
    static std::optional<int> setModified(const QString& path, const QDateTime& date);
};

} // namespace brindlet
