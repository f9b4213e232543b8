/*
 * Performs real file operations through LocalFileSystem but makes chosen ones fail, or runs a hook
 * just before they act. Most operations first pass through enter, which looks up the paths in the
 * failure table and then calls the hook; only when it returns nothing does the base class do the
 * work. The table, the copy limit and the hook are read and written under m_mutex, which is
 * released before any file is touched.
 */
#include "platform/Files/FaultyFileSystem.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brindlet {

// Paths match as exact strings. The failure stays in force for repeated calls, and a second call
// for the same path replaces its error.
void FaultyFileSystem::failOn(const QString& path, int error) {
    std::lock_guard guard(m_mutex);
    m_failures.insert(path, error);
}

void FaultyFileSystem::breakCopiesAfter(qint64 bytes) {
    std::lock_guard guard(m_mutex);
    m_copyLimit = bytes;
}

void FaultyFileSystem::setBeforeAct(BeforeAct hook) {
    std::lock_guard guard(m_mutex);
    m_beforeAct = std::move(hook);
}

// Returns the error to report, or nothing when the operation may go on. A planned failure returns
// before the hook runs, and the source's error wins over the destination's.
std::optional<std::error_code> FaultyFileSystem::enter(const QString& source, const QString& destination) {
    BeforeAct hook;
    {
        std::lock_guard guard(m_mutex);
        for (const QString& path : {source, destination}) {
            // Operations with no source pass an empty path, which must not match an entry.
            if (!path.isEmpty() && m_failures.contains(path))
                return std::error_code(m_failures.value(path), std::system_category());
        }
        // Copied so that it runs after the lock is released; a hook may then call failOn or the
        // other setters without blocking on the mutex.
        hook = m_beforeAct;
    }
    if (hook)
        hook(destination);
    return std::nullopt;
}

FileSystem::Outcome FaultyFileSystem::move(const QString& from, const QString& to) {
    if (const auto error = enter(from, to))
        return std::unexpected(*error);
    return LocalFileSystem::move(from, to);
}

void FaultyFileSystem::refuseDeviceNodes() {
    m_refuseDeviceNodes = true;
}

std::error_code FaultyFileSystem::makeNode(const QByteArray& path, mode_t mode, dev_t device) {
    // Only character and block devices are refused, with the error an unprivileged mknod gets;
    // FIFOs and sockets still reach the base class.
    if (m_refuseDeviceNodes && (S_ISCHR(mode) || S_ISBLK(mode)))
        return std::error_code(EPERM, std::system_category());
    return LocalFileSystem::makeNode(path, mode, device);
}

FileSystem::Copied FaultyFileSystem::copy(const QString& from, const QString& to) {
    if (const auto error = enter(from, to))
        return std::unexpected(*error);
    return LocalFileSystem::copy(from, to);
}

FileSystem::Outcome FaultyFileSystem::makeFolder(const QString& path) {
    if (const auto error = enter({}, path))
        return std::unexpected(*error);
    return LocalFileSystem::makeFolder(path);
}

FileSystem::Outcome FaultyFileSystem::makeLink(const QString& path, const QString& target) {
    // The link's target stands as the source, so a failure set on either path stops the link.
    if (const auto error = enter(target, path))
        return std::unexpected(*error);
    return LocalFileSystem::makeLink(path, target);
}

FileSystem::Outcome FaultyFileSystem::writeNew(const QString& path, const QByteArray& bytes) {
    if (const auto error = enter({}, path))
        return std::unexpected(*error);
    return LocalFileSystem::writeNew(path, bytes);
}

// Checks the table itself instead of calling enter, so the hook does not run for removals.
FileSystem::Outcome FaultyFileSystem::remove(const QString& path) {
    {
        std::lock_guard guard(m_mutex);
        if (m_failures.contains(path))
            return std::unexpected(std::error_code(m_failures.value(path), std::system_category()));
    }
    return LocalFileSystem::remove(path);
}

std::error_code FaultyFileSystem::copyContents(int from, int to) {
    std::optional<qint64> limit;
    {
        std::lock_guard guard(m_mutex);
        limit = m_copyLimit;
    }
    if (!limit)
        return LocalFileSystem::copyContents(from, to);
    // With a limit of 4 and a 10-byte source, 4 bytes reach the destination before EIO is
    // returned. A source shorter than the limit is written whole and still ends in EIO.
    std::vector<char> buffer(static_cast<size_t>(*limit));
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got > 0 && ::write(to, buffer.data(), size_t(got)) != got)
        return {errno, std::system_category()};
    return {EIO, std::system_category()};
}

} // namespace brindlet
