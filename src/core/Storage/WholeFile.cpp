#include "core/Storage/WholeFile.h"

#include "core/Storage/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet::WholeFile {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The file a path names in the end, through any symbolic links; the path itself when the chain
// loops or is too long.
QString finalPath(const QString& path) {
    // A rename onto a symbolic link would replace the link itself, so the save has to aim at the
    // file behind it. A link to a missing file yields that missing path, which the save then
    // creates.
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return path;
        info.setFile(next);
        if (!info.isSymLink())
            return info.filePath();
    }
    return info.isSymLink() ? path : info.filePath();
}

// ".<name>XXXXXX" beside the target: hidden while it is written, no longer than "<name>.XXXXXX", and
// never a name a user gives a file, so that what a crash leaves can be told from the user's own.
// removeUnfinishedSaves() looks for it.
QByteArray temporaryName(const QByteArray& target) {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    // "/a/b.txt" becomes "/a/.b.txt" plus six characters. Without a slash, lastIndexOf() gives -1,
    // so the folder part is empty and the whole name follows the dot.
    QByteArray name = target.left(slash + 1) + '.' + target.sliced(slash + 1);
    // sizeof counts the terminating NUL, so one is taken off; bounded() excludes its upper limit,
    // which leaves indexes 0 to 61.
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return name;
}

bool writeAll(int fd, QByteArrayView bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        // write() may take fewer bytes than offered, so the loop goes on from where it stopped.
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0) {
            // A count of zero sets no errno, yet callers read errno after a false result, so one
            // is supplied.
            errno = EIO;
            return false;
        }
        written += count;
    }
    return true;
}

// The rename itself survives a power loss only once the folder is synced. Failure is ignored here
// because the new file is already in place.
void syncFolder(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    // For "/a" the slash is at 0 and left(0) would be empty, hence the separate case for the root.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const FileDescriptor descriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.isOpen())
        ::fsync(descriptor.get());
}

// These errors mean that the rename flags are not supported here, as opposed to a rename that was
// tried and failed.
bool lacksExchange(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Device and inode tell a replaced file apart, size and modification time in nanoseconds one
// edited in place. An empty result covers a missing target and any other stat() failure.
std::optional<Identity> identityOf(const QByteArray& target) {
    struct stat status {};
    if (::stat(target.constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino, status.st_size,
                    qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// The new contents in a synced temporary file beside the target, with the target's permissions.
// `body` writes the contents to the descriptor, leaving errno set when it fails.
std::expected<QByteArray, std::error_code> staged(const QByteArray& target,
                                                  const std::function<bool(int)>& body,
                                                  std::optional<mode_t> permissions,
                                                  const std::optional<QString>& chosen = std::nullopt) {
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return std::unexpected(lastError());
    if (exists && S_ISDIR(existing.st_mode))
        return std::unexpected(std::error_code(EISDIR, std::generic_category()));
    // Renaming would replace a file its owner made read-only.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return std::unexpected(lastError());

    QByteArray temporary;
    FileDescriptor file;
    // A chosen name gets one attempt, since trying it again would collide again; generated names
    // are drawn anew after each collision. A chosen path must be on the target's file system, or
    // the later rename fails.
    for (int attempt = 0; attempt < (chosen ? 1 : 100) && !file.isOpen(); ++attempt) {
        temporary = chosen ? QFile::encodeName(*chosen) : temporaryName(target);
        // O_EXCL makes the open fail on an existing name instead of overwriting it. The mode 0666
        // is narrowed by the umask and stands only if no other mode is set below.
        file.reset(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!file.isOpen() && errno != EEXIST)
            return std::unexpected(lastError());
    }
    if (!file.isOpen())
        return std::unexpected(std::error_code(EEXIST, std::generic_category()));

    const auto fail = [&temporary] {
        // The error is taken before unlink(), which may overwrite errno.
        const std::error_code error = lastError();
        ::unlink(temporary.constData());
        return std::unexpected(error);
    };
    // Permissions asked for win over those of the existing file; a new file without either keeps
    // what the umask left. fchmod() is used because, unlike the mode given to open(), it is not
    // cut by the umask.
    const std::optional<mode_t> mode = permissions ? permissions
                                       : exists    ? std::optional<mode_t>(existing.st_mode & 07777)
                                                   : std::nullopt;
    if (mode && ::fchmod(file.get(), *mode) != 0)
        return fail();
    // The contents must reach the disk before the caller renames the file, or a crash could leave
    // the target's name on incomplete data. Closing counts too, as some file systems report write
    // errors only then.
    if (!body(file.get()) || ::fsync(file.get()) != 0 || !file.close())
        return fail();
    return temporary;
}

} // namespace

// The temporary file is staged() first, so any failure up to the rename leaves the target as it
// was.
static std::expected<void, std::error_code>
replaced(const QString& path, const std::function<bool(int)>& body, std::optional<mode_t> permissions,
         const std::optional<QString>& temporaryPath = std::nullopt) {
    const QByteArray target = QFile::encodeName(finalPath(path));
    const auto temporary = staged(target, body, permissions, temporaryPath);
    if (!temporary)
        return std::unexpected(temporary.error());
    if (::rename(temporary->constData(), target.constData()) != 0) {
        const std::error_code error = lastError();
        ::unlink(temporary->constData());
        return std::unexpected(error);
    }
    syncFolder(target);
    return {};
}

std::expected<void, std::error_code> write(const QString& path, const QByteArray& bytes,
                                           std::optional<mode_t> permissions,
                                           const std::optional<QString>& temporary) {
    return replaced(
        path, [&bytes](int fd) { return writeAll(fd, bytes); }, permissions, temporary);
}

std::expected<void, std::error_code> writePieces(const QString& path,
                                                 const std::function<bool(const Put&)>& produce,
                                                 std::optional<mode_t> permissions) {
    return replaced(
        path,
        [&produce](int fd) {
            // Pieces gather into one buffer, so that small ones cost no call each.
            static constexpr qsizetype bufferSize = 256 * 1024;
            QByteArray buffer;
            buffer.reserve(bufferSize);
            // Holds the first write error. Later puts are refused, and the save fails even if the
            // producer ignores a false result.
            int failure = 0;
            const auto flush = [&] {
                if (!writeAll(fd, buffer)) {
                    failure = errno;
                    return false;
                }
                // resize(0) keeps the reserved memory for the next pieces, where clear() would
                // release it.
                buffer.resize(0);
                return true;
            };
            const Put put = [&](QByteArrayView piece) {
                if (failure != 0)
                    return false;
                // Flushing before the new piece is taken keeps the bytes in order: with 200 KiB
                // gathered, a piece of 100 KiB sends out the 200 and starts the buffer again. A
                // piece of 256 KiB or more finds the buffer empty at this point and is written
                // directly.
                if (buffer.size() + piece.size() > bufferSize && !flush())
                    return false;
                if (piece.size() < bufferSize) {
                    buffer.append(piece);
                    return true;
                }
                if (!writeAll(fd, piece)) {
                    failure = errno;
                    return false;
                }
                return true;
            };
            if (produce(put) && failure == 0 && flush())
                return true;
            // ECANCELED reports a producer that gave up by itself, with no write having failed.
            errno = failure != 0 ? failure : ECANCELED;
            return false;
        },
        permissions);
}

std::optional<Identity> identity(const QString& path) {
    return identityOf(QFile::encodeName(finalPath(path)));
}

namespace {

// Up to `mostBytes` of what `fd` holds; none when it holds more or cannot be read.
std::optional<QByteArray> readUpTo(int fd, qsizetype mostBytes) {
    QByteArray bytes;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || bytes.size() + count > mostBytes)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer, count);
    }
}

// swap(), and with `unseen` swapIfUnchanged(): a displaced version that is not `seen` then goes
// straight back and is put in `unseen`.
std::expected<std::optional<QString>, std::error_code>
swapped(const QString& path, const QByteArray& bytes, const std::optional<Identity>& seen,
        std::optional<mode_t> permissions, const std::optional<QString>& temporary, qsizetype mostBytes,
        std::optional<Unseen>* unseen) {
    const QByteArray target = QFile::encodeName(finalPath(path));
    const auto staging = staged(
        target, [&bytes](int fd) { return writeAll(fd, bytes); }, permissions, temporary);
    if (!staging)
        return std::unexpected(staging.error());
    const auto fail = [&staging](int error) {
        ::unlink(staging->constData());
        return std::unexpected(std::error_code(error, std::generic_category()));
    };
    // A version that is plainly not the one seen is never swapped in, even for a moment.
    if (seen && identityOf(target) != seen)
        return fail(EAGAIN);
    const std::optional<Identity> ours = identityOf(*staging);
    const auto exchange = [&staging, &target] {
        return ::renameat2(AT_FDCWD, staging->constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) ==
               0;
    };
    if (exchange()) {
        if (unseen && identityOf(*staging) != seen) {
            // Another program's version came out. Back at once, before the folder's sync, so that
            // hardly anyone reads ours in its place; and should a newer one have replaced ours
            // meanwhile, that one goes back in turn. What came out goes to the caller to merge in.
            const FileDescriptor theirs(::open(staging->constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
            if (identityOf(target) == ours && exchange() && identityOf(*staging) != ours)
                (void)exchange();
            *unseen = Unseen{theirs.isOpen() ? readUpTo(theirs.get(), mostBytes) : std::nullopt};
            ::unlink(staging->constData());
            return std::nullopt;
        }
        syncFolder(target);
        if (unseen) {
            // The version seen: nothing in it to keep.
            ::unlink(staging->constData());
            return std::nullopt;
        }
        return QFile::decodeName(*staging);
    }
    const int refused = errno;
    if (refused == ENOENT) {
        // Nothing to swap with: the new file goes in only while the name stays free.
        if (::renameat2(AT_FDCWD, staging->constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
            0) {
            syncFolder(target);
            return std::nullopt;
        }
        const int error = errno;
        return fail(error == EEXIST ? EAGAIN : error);
    }
    if (!lacksExchange(refused))
        return fail(refused);
    // No exchange here: the narrowest window left is a look just before the rename.
    if (identityOf(target) != seen)
        return fail(EAGAIN);
    if (::rename(staging->constData(), target.constData()) != 0)
        return fail(errno);
    syncFolder(target);
    return std::nullopt;
}

} // namespace

std::expected<std::optional<QString>, std::error_code> swap(const QString& path, const QByteArray& bytes,
                                                            const std::optional<Identity>& seen,
                                                            std::optional<mode_t> permissions,
                                                            const std::optional<QString>& temporary) {
    return swapped(path, bytes, seen, permissions, temporary, 0, nullptr);
}

std::expected<std::optional<Unseen>, std::error_code>
swapIfUnchanged(const QString& path, const QByteArray& bytes, const std::optional<Identity>& seen,
                qsizetype mostBytes, std::optional<mode_t> permissions) {
    std::optional<Unseen> unseen;
    if (const auto result = swapped(path, bytes, seen, permissions, std::nullopt, mostBytes, &unseen);
        !result)
        return std::unexpected(result.error());
    return unseen;
}

QString description(const std::error_code& error) {
    return qt_error_string(error.value());
}

} // namespace brindlet::WholeFile
