/*
 * Builds a zip archive in one forward pass, without seeking back. compress gives the items
 * distinct names, creates the writer, adds each item and calls finish; add leads to addPath, which
 * recurses through folders and hands folders and links to addStored and regular files to addFile.
 * Their bytes go through write, which batches small pieces in m_pending and advances m_offset.
 * Completed entries gather in m_entries with the offset of their local header, and finish turns
 * that list into the central directory, so it must come last and only after every add has
 * succeeded.
 */
#include "core/Files/ZipWriter.h"
#include "core/Files/FileNames.h"
#include "core/Storage/FileDescriptor.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace brindlet {

namespace {

constexpr qsizetype chunkSize = 1 << 20;
constexpr qsizetype pendingLimit = 256 << 10;
// Says that the CRC and sizes follow the data in a descriptor, because localHeader goes out before
// they are known.
constexpr quint32 flagDescriptor = 0x0008;
constexpr quint32 flagUtf8 = 0x0800;
// One below 0xFFFFFFFF: a 32-bit zip field holding all ones means that the real value is in the
// zip64 data, so it can't stand for itself.
constexpr quint64 ordinaryLimit = 0xFFFFFFFE;
// The largest size whose deflated form still fits below 4 GiB in the worst case.
constexpr quint64 largestOrdinaryFile = 0xFD70A3D6;

// Builds one little-endian record by chained calls: u16(0x0102) appends the bytes 02 01. A value
// wider than its field loses its high bits, so callers choose the zip64 form or clamp before they
// append.
class Record {
public:
    Record& u16(quint64 value) { return put<quint16>(value); }
    Record& u32(quint64 value) { return put<quint32>(value); }
    Record& u64(quint64 value) { return put<quint64>(value); }
    Record& bytes(const QByteArray& value) {
        m_bytes.append(value);
        return *this;
    }
    // Moves the bytes out, so a Record is spent after this call.
    QByteArray take() { return std::move(m_bytes); }

private:
    template <typename T> Record& put(quint64 value) {
        char little[sizeof(T)];
        qToLittleEndian(static_cast<T>(value), little);
        m_bytes.append(little, sizeof(T));
        return *this;
    }
    QByteArray m_bytes;
};

// Shared by localHeader and centralRecord, whose flags for one entry have to agree.
quint32 flags(const ZipWriter::Entry& entry) {
    return flagDescriptor | (entry.isUtf8 ? flagUtf8 : 0);
}

ZipWriter::Failure systemFailure(int error) {
    return {ZipWriter::Error::fileSystem, qt_error_string(error)};
}

// A single write may accept only part of the data, so this loops until all of it is out. On false,
// errno still holds the reason for the caller.
bool writeAll(int fd, const char* data, qsizetype size) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t count = ::write(fd, data + done, size_t(size - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        done += count;
    }
    return true;
}

bool isUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The text itself is not needed, but hasError only reports on decoding that has taken place.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QDateTime modificationDate(const struct stat& status) {
    return QDateTime::fromMSecsSinceEpoch(
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000, Qt::UTC);
}

// Children sorted by their composed names, code point by code point; a name that is not UTF-8 by its bytes.
QByteArray sortKey(const QByteArray& name) {
    if (!isUtf8(name))
        return name;
    // Composing puts "e" followed by U+0301 at the same place as the single "é". Only the sort key
    // is composed; the archive keeps the name's own bytes.
    return QString::fromUtf8(name).normalized(QString::NormalizationForm_C).toUtf8();
}

std::expected<QList<QByteArray>, ZipWriter::Failure> children(const QByteArray& folder) {
    DIR* directory = ::opendir(folder.constData());
    if (!directory)
        return std::unexpected(systemFailure(errno));
    QList<std::pair<QByteArray, QByteArray>> names;
    // readdir returns null both at the end and on failure; only errno tells them apart, so it must
    // be zero before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        // Following "." or ".." would make addPath recurse without end. The filter covers folder
        // contents only: an item named .DS_Store that is passed to add directly is still stored.
        if (name != "." && name != ".." && name != ".DS_Store")
            names.append({sortKey(name), name});
        // The work on the name above may have set errno, which would look like a failed readdir at
        // the end.
        errno = 0;
    }
    // Saved before closedir, which may change errno.
    const int error = errno;
    ::closedir(directory);
    if (error != 0)
        return std::unexpected(systemFailure(error));
    // Two names can share a key when they differ only in composition; a stable sort keeps those in
    // the order readdir gave.
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QByteArray> sorted;
    sorted.reserve(names.size());
    for (auto& [key, name] : names)
        sorted.append(std::move(name));
    return sorted;
}

} // namespace

// Holds the deflate stream and two buffers of chunkSize each. deflateEnd runs only after a
// successful deflateInit2, which is what started records.
struct ZipWriter::Encoder {
    z_stream stream{};
    bool started = false;
    std::unique_ptr<char[]> input{new char[chunkSize]};
    std::unique_ptr<char[]> output{new char[chunkSize]};

    // Has to succeed before each file: the first call sets the stream up, later ones clear it
    // while keeping its memory. After a failed setup, started stays false and the next call tries
    // again.
    bool reset() {
        if (started)
            return deflateReset(&stream) == Z_OK;
        // Negative window bits give raw deflate data without the zlib header and trailer, the form
        // zip entries hold.
        started = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                               Z_DEFAULT_STRATEGY) == Z_OK;
        return started;
    }
    ~Encoder() {
        if (started)
            deflateEnd(&stream);
    }
};

// What failure.text means depends on the error: a path for cannotCreate and cannotRead, shown here
// by its last part, and a ready message for fileSystem. The other cases don't show it.
QString ZipWriter::description(const Failure& failure) {
    const QString name = QFileInfo(failure.text).fileName();
    switch (failure.error) {
    case Error::cannotCreate:
        //: Files: why compressing failed, after a colon; the value is the archive’s name
        return QCoreApplication::translate("ZipWriter", "“%1” could not be made").arg(name);
    case Error::cannotRead:
        //: Files: why compressing failed, after a colon; the value is a file’s name
        return QCoreApplication::translate("ZipWriter", "“%1” could not be read").arg(name);
    case Error::grewTooLarge:
        //: Files: why compressing failed, after a colon
        return QCoreApplication::translate("ZipWriter", "a file grew past 4 GB while it was compressed");
    case Error::cancelled:
        //: Files: why compressing ended, after a colon
        return QCoreApplication::translate("ZipWriter", "compressing was stopped");
    case Error::compressionFailed:
        //: Files: why compressing failed, after a colon
        return QCoreApplication::translate("ZipWriter", "compressing failed");
    case Error::fileSystem:
        return failure.text;
    }
    return {};
}

ZipWriter::Result ZipWriter::compress(const QStringList& items, const QString& destination,
                                      std::function<bool()> isCancelled) {
    auto writer = create(destination, std::move(isCancelled));
    if (!writer)
        return std::unexpected(writer.error());
    // Starts out as success, so an empty item list goes straight to finish and gives an archive
    // without entries.
    Result result;
    QSet<QString> used;
    for (const QString& item : items) {
        // Two items of one name from different folders would extract over each other.
        const QString name = FileNames::unique(QFileInfo(item).fileName(),
                                               [&used](const QString& name) { return used.contains(name); });
        // Recorded after the choice, so the next item of the same name is given another one.
        used.insert(name);
        result = (*writer)->add(item, name);
        if (!result)
            break;
    }
    if (result)
        result = (*writer)->finish();
    if (!result) {
        // Destroys the writer and so closes its descriptor before the file is removed.
        writer->reset();
        QFile::remove(destination);
    }
    return result;
}

std::expected<std::unique_ptr<ZipWriter>, ZipWriter::Failure>
ZipWriter::create(const QString& destination, std::function<bool()> isCancelled) {
    const int fd =
        ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(Failure{Error::cannotCreate, destination});
    // The constructor is private, out of reach for make_unique. From here on the writer owns the
    // descriptor.
    return std::unique_ptr<ZipWriter>(new ZipWriter(fd, std::move(isCancelled)));
}

ZipWriter::ZipWriter(int fd, std::function<bool()> isCancelled)
    : m_fd(fd), m_isCancelled(std::move(isCancelled)) {}

ZipWriter::~ZipWriter() {
    // After finish has taken the descriptor, m_fd is -1 and nothing is closed twice. Bytes still
    // in m_pending are dropped here, not written.
    if (m_fd >= 0)
        ::close(m_fd);
}

ZipWriter::Result ZipWriter::add(const QString& path, const QString& entryName) {
    // The path takes the encoding of the file system, the entry name takes UTF-8. Names found
    // below a folder are appended as raw bytes and may be in another encoding.
    return addPath(QFile::encodeName(path), entryName.toUtf8());
}

// Adds one path and, for a folder, everything below it. The first failure ends the whole walk and
// is handed up unchanged.
ZipWriter::Result ZipWriter::addPath(const QByteArray& path, const QByteArray& name) {
    if (cancelled())
        return std::unexpected(Failure{Error::cancelled, {}});
    struct stat status {};
    // lstat looks at a link itself, so a link to a parent folder is stored as a link and can't
    // send the walk round in circles.
    if (::lstat(path.constData(), &status) != 0)
        return std::unexpected(systemFailure(errno));
    const quint32 mode = status.st_mode;
    const QDateTime modified = modificationDate(status);
    if (S_ISDIR(mode)) {
        // The trailing slash marks a folder in a zip. The folder gets an entry of its own, so an
        // empty one is kept too.
        if (auto stored = addStored({}, name + '/', mode, modified); !stored)
            return stored;
        const auto names = children(path);
        if (!names)
            return std::unexpected(names.error());
        for (const QByteArray& child : *names) {
            if (auto added = addPath(path + '/' + child, name + '/' + child); !added)
                return added;
        }
        return {};
    }
    if (S_ISLNK(mode)) {
        // Some file systems report a size of 0 for links, hence the fallback to PATH_MAX.
        QByteArray target(qsizetype(status.st_size > 0 ? status.st_size : PATH_MAX), Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return std::unexpected(systemFailure(errno));
        // readlink adds no terminator; its result is the only measure of the target's length.
        target.truncate(length);
        return addStored(target, name, mode, modified);
    }
    if (S_ISREG(mode))
        return addFile(path, name, mode, modified, quint64(status.st_size));
    return {};
}

// Stores a folder (no data) or a link's target uncompressed, with method 0. The CRC and size are
// known up front, yet they still follow in a descriptor, since localHeader leaves them out for
// every entry.
ZipWriter::Result ZipWriter::addStored(const QByteArray& data, const QByteArray& name, quint32 mode,
                                       const QDateTime& modified) {
    const DosTime stamp = dosTime(modified);
    // m_offset is read before the header is written, so it is the position where this entry
    // starts.
    Entry entry{.name = name,
                .isUtf8 = isUtf8(name),
                .isZip64 = false,
                .method = 0,
                .time = stamp.time,
                .date = stamp.date,
                .crc =
                    quint32(::crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))),
                .compressedSize = quint64(data.size()),
                .size = quint64(data.size()),
                .offset = m_offset,
                .externalAttributes = externalAttributes(mode)};
    if (auto written = write(localHeader(entry)); !written)
        return written;
    if (auto written = write(data); !written)
        return written;
    // Stored data has one size, passed as both. It is empty or a link's target, far below the
    // 32-bit limit, so the descriptor is present and can be dereferenced.
    if (auto written = write(*dataDescriptor(entry.crc, entry.size, entry.size, false)); !written)
        return written;
    m_entries.append(std::move(entry));
    return {};
}

// Reads, deflates and writes a regular file chunk by chunk, counting sizes and CRC on the way, and
// puts them in the descriptor after the data. Memory use doesn't grow with the file.
ZipWriter::Result ZipWriter::addFile(const QByteArray& path, const QByteArray& name, quint32 mode,
                                     const QDateTime& modified, quint64 size) {
    // Without waiting, and only what is still a regular file: a FIFO put in its place since it was
    // looked at would block the worker.
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat opened {};
    if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return std::unexpected(Failure{Error::cannotRead, QFile::decodeName(path)});
    const DosTime stamp = dosTime(modified);
    // isZip64 is fixed now from the size lstat gave, because it shapes the header written next;
    // the sizes and CRC are filled in as data passes.
    Entry entry{.name = name,
                .isUtf8 = isUtf8(name),
                .isZip64 = isZip64File(m_offset, size),
                .method = 8,
                .time = stamp.time,
                .date = stamp.date,
                .crc = 0,
                .compressedSize = 0,
                .size = 0,
                .offset = m_offset,
                .externalAttributes = externalAttributes(mode)};
    if (auto written = write(localHeader(entry)); !written)
        return written;

    // Made at the first regular file, so an archive of folders and links alone doesn't allocate
    // the buffers.
    if (!m_encoder)
        m_encoder = std::make_unique<Encoder>();
    if (!m_encoder->reset())
        return std::unexpected(Failure{Error::compressionFailed, {}});
    z_stream& stream = m_encoder->stream;
    char* const input = m_encoder->input.get();
    char* const output = m_encoder->output.get();
    uLong crc = ::crc32(0, nullptr, 0);
    if (cancelled())
        return std::unexpected(Failure{Error::cancelled, {}});
    for (;;) {
        ssize_t count = ::read(file.get(), input, chunkSize);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::unexpected(systemFailure(errno));
        // A read of 0 bytes is the end of the file. That round feeds no input and leaves the CRC
        // as it was, but lets deflate finish; an empty file takes this path at once.
        const bool last = count == 0;
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(input), uInt(count));
        // Counts what was really read, which may differ from the size seen earlier if the file
        // changed.
        entry.size += quint64(count);
        stream.next_in = reinterpret_cast<Bytef*>(input);
        stream.avail_in = uInt(count);
        bool ended = false;
        // One chunk of input may need several rounds of output. Before the end it is enough that
        // the input is used up, as deflate keeps the rest for later; in the last round it must go
        // on until Z_STREAM_END, or the data would be cut short.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output);
            stream.avail_out = uInt(chunkSize);
            const int status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            // Z_BUF_ERROR only means that no progress was possible in this call, so it doesn't end
            // the compression.
            if (status == Z_STREAM_ERROR || (status < 0 && status != Z_BUF_ERROR))
                return std::unexpected(Failure{Error::compressionFailed, {}});
            const qsizetype produced = chunkSize - qsizetype(stream.avail_out);
            if (produced > 0) {
                if (auto written = write(output, produced); !written)
                    return written;
                entry.compressedSize += quint64(produced);
            }
            ended = status == Z_STREAM_END;
        } while (stream.avail_in > 0 || (last && !ended));
        if (last)
            break;
        if (cancelled())
            return std::unexpected(Failure{Error::cancelled, {}});
    }
    entry.crc = quint32(crc);
    const auto descriptor = dataDescriptor(entry.crc, entry.compressedSize, entry.size, entry.isZip64);
    // The file was given an ordinary header but outgrew 32-bit sizes. The header is already
    // written, so the entry can't switch to zip64.
    if (!descriptor)
        return std::unexpected(
            Failure{Error::grewTooLarge, QString::number(entry.size) + QStringLiteral(" bytes")});
    if (auto written = write(*descriptor); !written)
        return written;
    // Listed only once its descriptor is accepted, so the central directory names complete entries
    // only.
    m_entries.append(std::move(entry));
    return {};
}

ZipWriter::Result ZipWriter::finish() {
    // Taken before any directory bytes are written; the difference from m_offset afterwards is the
    // directory's size.
    const quint64 directoryOffset = m_offset;
    QByteArray directory;
    for (const Entry& entry : std::as_const(m_entries)) {
        directory.append(centralRecord(entry));
        // Written in pieces so that a large directory is never held whole.
        if (directory.size() >= chunkSize) {
            if (auto written = write(directory); !written)
                return written;
            directory.clear();
        }
    }
    if (auto written = write(directory); !written)
        return written;
    if (auto written =
            write(endRecords(quint64(m_entries.size()), directoryOffset, m_offset - directoryOffset));
        !written)
        return written;
    if (auto flushed = flush(); !flushed)
        return flushed;
    // Ownership leaves m_fd before close, so the destructor won't close the same number again even
    // if close fails.
    const int fd = std::exchange(m_fd, -1);
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0)
        return std::unexpected(systemFailure(errno));
    return {};
}

// Keeps bytes in order: a piece that doesn't fit behind m_pending flushes it first, and a piece of
// pendingLimit or more then goes straight to the file, with nothing left waiting ahead of it.
ZipWriter::Result ZipWriter::write(const char* data, qsizetype size) {
    if (m_pending.size() + size > pendingLimit) {
        if (auto flushed = flush(); !flushed)
            return flushed;
    }
    if (size >= pendingLimit) {
        if (!writeAll(m_fd, data, size))
            return std::unexpected(systemFailure(errno));
    } else {
        m_pending.append(data, size);
    }
    // Counts pending bytes as well, so entry offsets are right before the data reaches the file.
    m_offset += quint64(size);
    return {};
}

ZipWriter::Result ZipWriter::flush() {
    const bool written = writeAll(m_fd, m_pending.constData(), m_pending.size());
    // Emptied after a failure too, so the same bytes are not sent a second time.
    m_pending.clear();
    if (!written)
        return std::unexpected(systemFailure(errno));
    return {};
}

ZipWriter::DosTime ZipWriter::dosTime(const QDateTime& date) {
    // The C library's zone conversion: QDateTime's costs more than compressing a small file.
    const time_t seconds = time_t(date.toSecsSinceEpoch());
    struct tm local {};
    const bool known = date.isValid() && ::localtime_r(&seconds, &local);
    // The date field has seven bits for the year, counted from 1980, which ends at 2107. An
    // invalid date becomes midnight on 1 January 1980.
    const int year = std::clamp(known ? local.tm_year + 1900 : 1980, 1980, 2107);
    const int month = known ? local.tm_mon + 1 : 1;
    const int day = known ? local.tm_mday : 1;
    const int hour = known ? local.tm_hour : 0;
    const int minute = known ? local.tm_min : 0;
    const int second = known ? local.tm_sec : 0;
    // Seconds are kept in steps of two. 13:45:31 on 5 March 2024 gives time 13<<11 | 45<<5 | 15 =
    // 0x6DAF and date 44<<9 | 3<<5 | 5 = 0x5865.
    return {quint16((hour << 11) | (minute << 5) | (second / 2)),
            quint16(((year - 1980) << 9) | (month << 5) | day)};
}

bool ZipWriter::isZip64File(quint64 offset, quint64 size) {
    return offset > ordinaryLimit || size > largestOrdinaryFile;
}

// The CRC is always 0 here. The sizes are 0 in the ordinary form and all ones in the zip64 form,
// which adds a 20-byte extra field: 2 + 2 bytes of head and two 8-byte sizes.
QByteArray ZipWriter::localHeader(const Entry& entry) {
    Record record;
    record.u32(0x04034B50)
        .u16(entry.isZip64 ? 45 : 20)
        .u16(flags(entry))
        .u16(entry.method)
        .u16(entry.time)
        .u16(entry.date)
        .u32(0)
        .u32(entry.isZip64 ? 0xFFFFFFFF : 0)
        .u32(entry.isZip64 ? 0xFFFFFFFF : 0)
        .u16(quint64(entry.name.size()))
        .u16(entry.isZip64 ? 20 : 0)
        .bytes(entry.name);
    if (entry.isZip64)
        record.u16(0x0001).u16(16).u64(0).u64(0);
    return record.take();
}

std::optional<QByteArray> ZipWriter::dataDescriptor(quint32 crc, quint64 compressedSize, quint64 size,
                                                    bool isZip64) {
    Record record;
    record.u32(0x08074B50).u32(crc);
    // The form must match the entry's local header: 8-byte sizes make 24 bytes in all, 4-byte
    // sizes 16.
    if (isZip64)
        return record.u64(compressedSize).u64(size).take();
    if (compressedSize > 0xFFFFFFFF || size > 0xFFFFFFFF)
        return std::nullopt;
    return record.u32(compressedSize).u32(size).take();
}

QByteArray ZipWriter::centralRecord(const Entry& entry) {
    // An ordinary entry of exactly 0xFFFFFFFF bytes still passes dataDescriptor, but here that
    // value is the zip64 marker, so its sizes move to the extra field.
    const bool sizesInExtra =
        entry.isZip64 || entry.size > ordinaryLimit || entry.compressedSize > ordinaryLimit;
    const bool offsetInExtra = entry.offset > ordinaryLimit;
    // Sizes and offset move independently: both together make 24 bytes of data, and the length
    // field then says 28 with the 4-byte head.
    const quint64 extraData = (sizesInExtra ? 16 : 0) + (offsetInExtra ? 8 : 0);
    const bool hasExtra = extraData > 0;
    Record record;
    record.u32(0x02014B50)
        .u16(0x032D)
        .u16(hasExtra ? 45 : 20)
        .u16(flags(entry))
        .u16(entry.method)
        .u16(entry.time)
        .u16(entry.date)
        .u32(entry.crc)
        .u32(sizesInExtra ? 0xFFFFFFFF : entry.compressedSize)
        .u32(sizesInExtra ? 0xFFFFFFFF : entry.size)
        .u16(quint64(entry.name.size()))
        .u16(hasExtra ? extraData + 4 : 0)
        .u16(0)
        .u16(0)
        .u16(0)
        .u32(entry.externalAttributes)
        .u32(offsetInExtra ? 0xFFFFFFFF : entry.offset)
        .bytes(entry.name);
    if (hasExtra) {
        record.u16(0x0001).u16(extraData);
        // The uncompressed size comes first here, the reverse of the fixed fields above. Values
        // stand in this order, and only those whose fixed field holds the marker.
        if (sizesInExtra)
            record.u64(entry.size).u64(entry.compressedSize);
        if (offsetInExtra)
            record.u64(entry.offset);
    }
    return record.take();
}

QByteArray ZipWriter::endRecords(quint64 count, quint64 directoryOffset, quint64 directorySize) {
    Record record;
    // The count is a 16-bit field with 0xFFFF as its marker, so 0xFFFE is the last ordinary count.
    if (count > 0xFFFE || directoryOffset > ordinaryLimit || directorySize > ordinaryLimit) {
        // The zip64 end record directly follows the directory, so it starts where the directory
        // ends; the locator after it points there.
        const quint64 zip64End = directoryOffset + directorySize;
        // 44 is the length of what follows this size field: 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8 bytes.
        record.u32(0x06064B50).u64(44).u16(45).u16(45).u32(0).u32(0).u64(count).u64(count);
        record.u64(directorySize).u64(directoryOffset);
        record.u32(0x07064B50).u32(0).u64(zip64End).u32(1);
    }
    // Written in both forms. Values that don't fit are clamped to the marker: with 70000 entries
    // the count reads 0xFFFF, and the zip64 record has the true number.
    record.u32(0x06054B50)
        .u16(0)
        .u16(0)
        .u16(std::min<quint64>(count, 0xFFFF))
        .u16(std::min<quint64>(count, 0xFFFF))
        .u32(std::min<quint64>(directorySize, 0xFFFFFFFF))
        .u32(std::min<quint64>(directoryOffset, 0xFFFFFFFF))
        .u16(0);
    return record.take();
}

// Puts the Unix mode in the upper 16 bits, with the type bits set anew from the kind of item. A
// regular file with 0644 gives 0x81A40000, a folder with 0755 gives 0x41ED0010, where 0x10 is the
// DOS folder bit.
quint32 ZipWriter::externalAttributes(quint32 mode) {
    const quint32 permissions = mode & 07777;
    if (S_ISDIR(mode))
        return ((permissions | 0040000) << 16) | 0x10;
    if (S_ISLNK(mode))
        return (permissions | 0120000) << 16;
    return (permissions | 0100000) << 16;
}

} // namespace brindlet
