#pragma once

#include "core/Storage/FileDescriptor.h"

#include <QByteArray>
#include <QString>
#include <expected>

namespace brindlet {

// Reads files that come from outside (a chosen import, a file that may have been replaced)
// without trusting what sits at the path: only a regular file, its size checked first, and never
// more than the limit plus one byte, so that a FIFO, a device or a growing file cannot hang or
// flood the reader.
struct RegularFile {
    enum class Problem {
        Unreadable, // cannot be opened, examined or read
        NotRegular, // a folder, FIFO, device or socket
        TooLarge,   // larger than the limit by its size
    };
    struct Failure {
        Problem problem;
        QString reason; // the system's description, for Unreadable
        qint64 size;    // for TooLarge
    };

    // An opened file read piece by piece, for a reader that need not hold all of it at once.
    class Stream {
    public:
        // Up to `room` bytes; 0 at the end, and once limit + 1 bytes have been read.
        std::expected<qsizetype, Failure> read(char* into, qsizetype room);
        qint64 size() const { return m_size; }
        // A path ("/proc/self/fd/…") for a reader that opens files itself: it reaches this very
        // file whatever is put at the original path meanwhile.
        QString openedPath() const;

    private:
        friend struct RegularFile;
        Stream(FileDescriptor file, qint64 size, qsizetype left)
            : m_file(std::move(file)), m_size(size), m_left(left) {}
        FileDescriptor m_file;
        qint64 m_size;    // by the file's attributes when it was opened
        qsizetype m_left; // of limit + 1
    };

    static std::expected<Stream, Failure> open(const QString& path, qsizetype limit);
    // Whatever its size, for a reader that reads only what it needs.
    static std::expected<Stream, Failure> open(const QString& path);
    // The same by the path's own bytes, for names that are not UTF-8.
    static std::expected<Stream, Failure> openNative(const QByteArray& path, qsizetype limit);
    static std::expected<Stream, Failure> openNative(const QByteArray& path);
    // The file's bytes: at most limit + 1 of them, so a caller sees that a file grew past its limit.
    static std::expected<QByteArray, Failure> read(const QString& path, qsizetype limit);
};

} // namespace brindlet
