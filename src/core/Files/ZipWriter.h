#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

// Streams files and folders into one zip archive: local header, data and descriptor per entry, then
// the central directory. Zip64 forms only where a size, an offset or the count needs them.
// Blocking; keep it off the main thread.
class ZipWriter {
public:
    enum class Error { cannotCreate, cannotRead, grewTooLarge, cancelled, compressionFailed, fileSystem };
    struct Failure {
        Error error = Error::fileSystem;
        QString text; // a path, a byte count, or the system's reason
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    using Result = std::expected<void, Failure>;

    // Shown after a colon: "… could not be compressed: <description>".
    static QString description(const Failure& failure);

    // Adds each item under its own name (a repeated name is numbered) in the order given; on any
    // failure no archive is left at the destination.
    static Result compress(const QStringList& items, const QString& destination,
                           std::function<bool()> isCancelled = {});

    // Creates the destination empty, replacing a file there.
    static std::expected<std::unique_ptr<ZipWriter>, Failure> create(const QString& destination,
                                                                     std::function<bool()> isCancelled = {});
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Folders recursively; links stored as their target; sockets, pipes and devices left out.
    Result add(const QString& path, const QString& entryName);
    // Writes the central directory and the end records, then closes the archive.
    Result finish();

    // The records, built in memory and written with one write each.
    struct Entry {
        QByteArray name;
        bool isUtf8 = true; // a name that is not UTF-8 is stored as it is, without flag bit 11
        bool isZip64 = false;
        quint16 method = 0;
        quint16 time = 0;
        quint16 date = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 size = 0;
        quint64 offset = 0;
        quint32 externalAttributes = 0;
    };
    struct DosTime {
        quint16 time = 0;
        quint16 date = 0;
        friend bool operator==(const DosTime&, const DosTime&) = default;
    };
    static DosTime dosTime(const QDateTime& date);
    // Decided before the data is read: a file that may grow while it is read keeps room below 4 GiB.
    static bool isZip64File(quint64 offset, quint64 size);
    static QByteArray localHeader(const Entry& entry);
    // Nothing when the counts do not fit the ordinary form.
    static std::optional<QByteArray> dataDescriptor(quint32 crc, quint64 compressedSize, quint64 size,
                                                    bool isZip64);
    static QByteArray centralRecord(const Entry& entry);
    static QByteArray endRecords(quint64 count, quint64 directoryOffset, quint64 directorySize);
    static quint32 externalAttributes(quint32 mode);

private:
    ZipWriter(int fd, std::function<bool()> isCancelled);

    Result addPath(const QByteArray& path, const QByteArray& name);
    Result addStored(const QByteArray& data, const QByteArray& name, quint32 mode, const QDateTime& modified);
    Result addFile(const QByteArray& path, const QByteArray& name, quint32 mode, const QDateTime& modified,
                   quint64 size);
    Result write(const char* data, qsizetype size);
    Result write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    Result flush();
    bool cancelled() const { return m_isCancelled && m_isCancelled(); }

    struct Encoder;

    int m_fd = -1;
    std::unique_ptr<Encoder> m_encoder; // one stream and its buffers for every file, reset between them
    quint64 m_offset = 0;
    QByteArray m_pending; // small records gathered into fewer writes
    QList<Entry> m_entries;
    std::function<bool()> m_isCancelled;
};

} // namespace brindlet
