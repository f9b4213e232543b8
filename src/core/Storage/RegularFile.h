#pragma once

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

    // The file's bytes: at most limit + 1 of them, so a caller sees that a file grew past its limit.
    static std::expected<QByteArray, Failure> read(const QString& path, qsizetype limit);
};

} // namespace brindlet
