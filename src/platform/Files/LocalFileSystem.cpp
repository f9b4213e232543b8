/*
 * Carries out file operations by system calls on encoded paths and reports failures as error
 * codes. Operations that callers request by path hold a coordination lock on the paths they
 * change. Copies and new files are built under a staging name and then renamed without replacing
 * anything, so the final name does not show a half-made item. A move is a plain rename where
 * possible, else such a copy followed by removal of the source. Staging items left by interrupted
 * runs are removed separately, either in one folder or wherever the staging locks recorded them.
 */
#include "platform/Files/LocalFileSystem.h"

#include "platform/Files/ExclusiveRename.h"
#include "platform/Files/NativePath.h"

#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brindlet {

namespace {

std::error_code systemError(int value) {
    return {value, std::system_category()};
}

// Must run before another call can overwrite errno. In a return statement the code is taken before
// the scope's descriptors and folders are closed, so closing them cannot change it.
std::error_code lastError() {
    return systemError(errno);
}

std::unexpected<std::error_code> failure(std::error_code error) {
    return std::unexpected(error);
}

FileSystem::Outcome outcome(std::error_code error) {
    if (error)
        return failure(error);
    return {};
}

// Closes its descriptor at the end of the scope. A copy of the struct would close the same number
// again, so only the bare fd is handed on.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Removes an item and everything below it. Links are unlinked, not followed. A child that fails
// does not stop its siblings from being removed, and the first error is the one returned.
std::error_code removeTree(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return lastError();
    if (!S_ISDIR(status.st_mode))
        return ::unlink(path.constData()) == 0 ? std::error_code() : lastError();
    // Names are collected and the folder closed before going down, so a deep tree does not hold
    // one open folder per level and the listing is not changed while it is read.
    std::vector<QByteArray> names;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.constData()), ::closedir);
        if (!folder)
            return lastError();
        while (const dirent* entry = ::readdir(folder.get())) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
    }
    std::error_code first;
    for (const QByteArray& name : names) {
        const std::error_code error = removeTree(path + '/' + name);
        if (error && !first)
            first = error;
    }
    // With a child left behind, rmdir would only report that the folder is not empty and hide the
    // real cause.
    if (first)
        return first;
    return ::rmdir(path.constData()) == 0 ? std::error_code() : lastError();
}

// Stays in the destination's folder so that the final rename does not cross volumes; the random
// UUID keeps two writers of the same destination apart.
QByteArray stagingPath(const QByteArray& destination, const char* purpose) {
    return NativePath::parentOf(destination) + "/.brindlet-" + purpose + '-' +
           QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
}

// Writes all `size` bytes: at `offset` when given, else at the file's position.
std::error_code putAll(int to, const char* data, ssize_t size, std::optional<off_t> offset) {
    // One call may take fewer bytes than asked: with size 10 and 6 written, the next round passes
    // data + 6, a length of 4 and, when an offset is given, offset + 6.
    for (ssize_t done = 0; done < size;) {
        const ssize_t put = offset ? ::pwrite(to, data + done, size_t(size - done), *offset + done)
                                   : ::write(to, data + done, size_t(size - done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        done += put;
    }
    return {};
}

// Copies in pieces of up to 1 MiB until read reports the end, so it needs neither a known size nor
// a source that can seek.
std::error_code readWriteLoop(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (got == 0)
            return {};
        if (const std::error_code error = putAll(to, buffer.data(), got, std::nullopt))
            return error;
    }
}

// Copies [start, end) to the same offsets: copy_file_range while the kernel takes it, else pread and
// pwrite (other file systems on older kernels, or a refused pair).
std::error_code copyExtent(int from, int to, off_t start, off_t end, bool& kernelCopies) {
    std::vector<char> buffer;
    for (off_t position = start; position < end;) {
        const size_t wanted = size_t(end - position);
        if (kernelCopies) {
            // The kernel advances these two copies instead of the files' own positions, so
            // position moves only by what was really copied.
            loff_t in = position;
            loff_t out = position;
            const ssize_t copied = ::copy_file_range(from, &in, to, &out, wanted, 0);
            if (copied > 0) {
                position += copied;
                continue;
            }
            if (copied == 0) // the source got shorter meanwhile
                return {};
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return lastError();
            // The flag belongs to the caller, so later extents of the same file skip the refused
            // call. Nothing was copied in this round, and the code below goes on from the same
            // position.
            kernelCopies = false;
        }
        if (buffer.empty())
            buffer.resize(size_t(1) << 20);
        const ssize_t got = ::pread(from, buffer.data(), std::min(wanted, buffer.size()), position);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (got == 0)
            return {};
        if (const std::error_code error = putAll(to, buffer.data(), got, position))
            return error;
        position += got;
    }
    return {};
}

} // namespace

LocalFileSystem::LocalFileSystem(FileCoordination& coordination, StagingLocks& staging)
    : m_coordination(coordination), m_staging(staging) {}

// Looks at the item itself: a link whose target is gone still exists, and a path that cannot be
// encoded does not.
bool LocalFileSystem::exists(const QString& path) const {
    const auto native = NativePath::encode(path);
    struct stat status {};
    return native && ::lstat(native->constData(), &status) == 0;
}

// A link to a folder is not a directory here, because lstat does not follow it.
bool LocalFileSystem::isDirectory(const QString& path) const {
    const auto native = NativePath::encode(path);
    struct stat status {};
    return native && ::lstat(native->constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::error_code LocalFileSystem::copyContents(int from, int to) {
    // Shares the whole content at once where the file system can; any refusal leads on to copying
    // the bytes.
    if (::ioctl(to, FICLONE, from) == 0)
        return {};
    struct stat status {};
    if (::fstat(from, &status) != 0)
        return lastError();
    if (!S_ISREG(status.st_mode))
        return readWriteLoop(from, to);
    // Only the data extents are copied: the holes between them stay holes in the copy.
    bool kernelCopies = true;
    // Each round finds the next stretch of data and copies it. With 12288 bytes and a hole from
    // 4096 to 8192, the rounds copy [0, 4096) and [8192, 12288), and the middle is never written.
    for (off_t position = 0; position < status.st_size;) {
        off_t start = ::lseek(from, position, SEEK_DATA);
        if (start < 0) {
            if (errno == ENXIO) // nothing but a hole to the end
                break;
            if (errno != EINVAL)
                return lastError();
            start = position; // no hole seeking on this file system: all of it is data
        }
        off_t end = ::lseek(from, start, SEEK_HOLE);
        if (end < 0)
            end = status.st_size;
        // Limits the copy to the size seen by fstat, so a source that keeps growing cannot extend
        // the loop; data found wholly beyond that size ends it below.
        end = std::min(end, status.st_size);
        if (end <= start)
            break;
        if (const std::error_code error = copyExtent(from, to, start, end, kernelCopies))
            return error;
        position = end;
    }
    // A trailing hole has no extent to give the copy its length.
    return ::ftruncate(to, status.st_size) == 0 ? std::error_code() : lastError();
}

std::error_code LocalFileSystem::makeNode(const QByteArray& path, mode_t mode, dev_t device) {
    // mknod reduces the mode by the umask, so chmod sets it exactly. When only chmod fails the
    // node already exists, and the callers have to remove it.
    if (::mknod(path.constData(), mode, device) != 0 || ::chmod(path.constData(), mode & 07777) != 0)
        return lastError();
    return {};
}

// Copies one item of any kind, going down into folders, with its permissions and its access and
// modification times. On an error the unfinished result stays at `to`; stagedCopy clears it away.
std::error_code LocalFileSystem::copyEntry(const QByteArray& from, const QByteArray& to,
                                           QList<LeftOut>* leftOut) {
    struct stat status {};
    if (::lstat(from.constData(), &status) != 0)
        return lastError();
    const mode_t mode = status.st_mode & 07777;
    if (S_ISLNK(status.st_mode)) {
        // readlink cuts a long target silently, so only a result shorter than the buffer is known
        // to be complete. For a size of 5 the buffer is 6; a target that has grown to 9 fills it,
        // and the retry uses 12.
        QByteArray target(qsizetype(status.st_size) + 1, Qt::Uninitialized);
        for (;;) {
            const ssize_t length = ::readlink(from.constData(), target.data(), size_t(target.size()));
            if (length < 0)
                return lastError();
            if (length < target.size()) {
                target.truncate(length);
                break;
            }
            target.resize(target.size() * 2);
        }
        if (::symlink(target.constData(), to.constData()) != 0)
            return lastError();
    } else if (S_ISDIR(status.st_mode)) {
        // Writable by its owner while it is being filled, even if the source is read-only; the
        // real mode follows after the children.
        if (::mkdir(to.constData(), 0700) != 0)
            return lastError();
        std::vector<QByteArray> names;
        {
            std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(from.constData()), ::closedir);
            if (!folder)
                return lastError();
            // readdir returns null both at the end and on failure, and only errno tells them
            // apart. An unnoticed failure would give a copy with names missing, after which a move
            // would delete the source.
            errno = 0;
            while (const dirent* entry = ::readdir(folder.get())) {
                const QByteArray name(entry->d_name);
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            if (errno != 0)
                return lastError();
        }
        for (const QByteArray& name : names) {
            if (const std::error_code error = copyEntry(from + '/' + name, to + '/' + name, leftOut))
                return error;
        }
        if (::chmod(to.constData(), mode) != 0)
            return lastError();
    } else if (S_ISREG(status.st_mode)) {
        // O_NOFOLLOW makes the open fail if the file was replaced by a link since the lstat above.
        FileDescriptor in{::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
        if (in.fd < 0)
            return lastError();
        // Others cannot open the copy until its content is complete and fchmod gives it the
        // source's mode.
        FileDescriptor out{::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        if (out.fd < 0)
            return lastError();
        if (const std::error_code error = copyContents(in.fd, out.fd))
            return error;
        if (::fchmod(out.fd, mode) != 0)
            return lastError();
        // Set after the content, since writing changes the modification time. The values come from
        // the lstat made before reading, so this copy's own reads do not show in them.
        const timespec times[2] = {status.st_atim, status.st_mtim};
        if (::futimens(out.fd, times) != 0)
            return lastError();
        return {};
    } else {
        // Sockets, pipes and devices get a node of their own kind, as cp -R makes them (a device
        // only where the kernel lets this user make one).
        if (const std::error_code error = makeNode(to, status.st_mode, status.st_rdev)) {
            // Without a list the copy must be complete, as for a move, which deletes the original
            // afterwards.
            if (!leftOut)
                return error;
            ::unlink(to.constData()); // made, but without its mode
            leftOut->append({NativePath::decode(from), error});
            return {};
        }
    }
    // For a folder this has to follow its children, because creating them changes its modification
    // time. The flag stamps a link itself and not its target.
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return lastError();
    return {};
}

std::error_code LocalFileSystem::stagedCopy(const QByteArray& from, const QByteArray& to,
                                            QList<LeftOut>* leftOut) {
    struct stat status {};
    // Saves a long copy that could not be put in place. The exclusive rename still decides, as
    // something may take the name in the meantime.
    if (::lstat(to.constData(), &status) == 0)
        return systemError(EEXIST);
    const QByteArray staging = StagingLocks::stagingPath(to);
    // Taken before anything is created under the staging name and kept until the function returns,
    // so that a sweep for leftovers does not remove a copy still being made.
    const StagingLocks::Lock held = m_staging.hold(staging);
    // Only what a folder holds may be left out: a node copied alone is the whole copy.
    if (::lstat(from.constData(), &status) == 0 && !S_ISDIR(status.st_mode))
        leftOut = nullptr;
    std::error_code error = copyEntry(from, staging, leftOut);
    if (!error)
        error = renameExclusive(staging, to);
    // The caller gets the error that stopped the copy; a failure of this cleanup is not reported.
    if (error)
        removeTree(staging);
    return error;
}

FileSystem::Outcome LocalFileSystem::move(const QString& from, const QString& to) {
    const auto source = NativePath::encode(from);
    if (!source)
        return failure(source.error());
    const auto destination = NativePath::encode(to);
    if (!destination)
        return failure(destination.error());
    const auto lock = m_coordination.lock({from, to});
    std::error_code error = renameExclusive(*source, *destination);
    // Success has the value 0 and ends here too, as does a destination that is already taken; only
    // a rename across volumes goes on.
    if (error.value() != EXDEV)
        return outcome(error);
    // Another volume: copied whole beside the destination first, the original removed after.
    if ((error = stagedCopy(*source, *destination, nullptr)))
        return failure(error);
    // If this fails, the complete copy stays at the destination beside what remains of the source,
    // and the move reports the error.
    return outcome(removeTree(*source));
}

FileSystem::Copied LocalFileSystem::copy(const QString& from, const QString& to) {
    const auto source = NativePath::encode(from);
    if (!source)
        return failure(source.error());
    const auto destination = NativePath::encode(to);
    if (!destination)
        return failure(destination.error());
    const auto lock = m_coordination.lock({from, to});
    QList<LeftOut> leftOut;
    if (const std::error_code error = stagedCopy(*source, *destination, &leftOut))
        return failure(error);
    // A list with entries is still a success: the copy is in place without the nodes named there.
    return leftOut;
}

FileSystem::Outcome LocalFileSystem::makeFolder(const QString& path) {
    const auto native = NativePath::encode(path);
    if (!native)
        return failure(native.error());
    const auto lock = m_coordination.lock({path});
    // The umask reduces the mode. Missing parents are not created, and an existing item of that
    // name is an error.
    return outcome(::mkdir(native->constData(), 0777) == 0 ? std::error_code() : lastError());
}

FileSystem::Outcome LocalFileSystem::makeLink(const QString& path, const QString& target) {
    const auto native = NativePath::encode(path);
    if (!native)
        return failure(native.error());
    const auto nativeTarget = NativePath::encode(target);
    if (!nativeTarget)
        return failure(nativeTarget.error());
    const auto lock = m_coordination.lock({path});
    // The target is stored as text and need not exist; an item already at the path makes the call
    // fail.
    return outcome(::symlink(nativeTarget->constData(), native->constData()) == 0 ? std::error_code()
                                                                                  : lastError());
}

FileSystem::Outcome LocalFileSystem::writeNew(const QString& path, const QByteArray& bytes) {
    const auto native = NativePath::encode(path);
    if (!native)
        return failure(native.error());
    const auto lock = m_coordination.lock({path});
    const QByteArray staging = stagingPath(*native, "writing");
    std::error_code error;
    {
        FileDescriptor out{::open(staging.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
        // Nothing was created in this case, so there is no staging file to unlink.
        if (out.fd < 0)
            return failure(lastError());
        for (qsizetype done = 0; done < bytes.size() && !error;) {
            const ssize_t put = ::write(out.fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (put >= 0)
                done += put;
            else if (errno != EINTR)
                error = lastError();
        }
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // a file without its content.
        if (!error && ::fsync(out.fd) != 0)
            error = lastError();
    }
    if (!error)
        error = renameExclusive(staging, *native);
    if (error)
        ::unlink(staging.constData());
    return outcome(error);
}

FileSystem::Outcome LocalFileSystem::remove(const QString& path) {
    const auto native = NativePath::encode(path);
    if (!native)
        return failure(native.error());
    const auto lock = m_coordination.lock({path});
    return outcome(removeTree(*native));
}

// Removes one staging item, provided that it belongs to this user and that its id can be claimed.
void LocalFileSystem::removeUnheld(const QByteArray& path, const QByteArray& id) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || status.st_uid != ::getuid())
        return;
    // Only what a lock file records as ours, under this name or another way to it: a user's own
    // item may bear a like name.
    const auto claimed = m_staging.claim(id);
    if (!claimed)
        return;
    struct stat recorded {};
    // The recorded path may be spelled differently from this one, for instance through a linked
    // folder, so device and inode are compared instead of text. With no record, or a recorded path
    // that is gone, the item stays.
    const QByteArray record = claimed->recorded();
    if (!record.isEmpty() && ::lstat(record.constData(), &recorded) == 0 &&
        recorded.st_dev == status.st_dev && recorded.st_ino == status.st_ino)
        removeTree(path);
}

void LocalFileSystem::removeLeftovers(const QString& folder) {
    const auto native = NativePath::encode(folder);
    if (!native)
        return;
    // Collected first and removed after the folder is closed, so the removals do not disturb the
    // listing. Only names directly in the folder are looked at.
    std::vector<std::pair<QByteArray, QByteArray>> found;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(native->constData()), ::closedir);
        if (!entries)
            return;
        while (const dirent* entry = ::readdir(entries.get())) {
            const QByteArray name(entry->d_name);
            if (const QByteArray id = StagingLocks::idOf(name); !id.isEmpty())
                found.emplace_back(*native + '/' + name, id);
        }
    }
    for (const auto& [path, id] : found)
        removeUnheld(path, id);
}

void LocalFileSystem::removeRecordedLeftovers() {
    // The staging locks choose the paths and this only supplies the removal, whose errors are
    // dropped.
    m_staging.removeUnheld([](const QByteArray& path) { removeTree(path); });
}

} // namespace brindlet
