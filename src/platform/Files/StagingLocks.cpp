/*
 * Marks staging items as in use through flock on small files named by UUID, and finds the items
 * whose lock is free. `stagingPath` makes the name, `hold` locks its file and writes the path into
 * it, and the returned Lock removes the file when it is destroyed. A sweep runs the other way:
 * `removeUnheld` lists the ids, takes each lock with `claim`, checks the recorded path and passes
 * it on. For the sweep to tell the two apart, `hold` must come before the item is created.
 */
#include "platform/Files/StagingLocks.h"

#include "platform/Files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

constexpr char prefix[] = ".brindlet-copying-";
constexpr qsizetype uuidLength = 36;

// Only upper-case digits pass, matching the `toUpper` in `stagingPath`. As no slash or dot can
// pass either, an accepted id names a file directly inside the lock folder.
bool isUuid(const QByteArray& text) {
    if (text.size() != uuidLength)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The lock file's contents through its descriptor, which stays open.
QByteArray readAll(int fd) {
    QFile file;
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ? file.readAll() : QByteArray();
}

bool writeAll(int fd, const QByteArray& bytes) {
    QFile file;
    // The flush brings buffered bytes to the file now, so a failed write shows in the result.
    return file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
           file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

// The source is left with -1, which makes its own `release` do nothing; otherwise it would remove
// a file that the new object holds.
StagingLocks::Lock::Lock(Lock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)),
      m_recorded(std::move(other.m_recorded)) {}

StagingLocks::Lock& StagingLocks::Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        // The lock held so far goes first, or its descriptor and file would be left behind.
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_recorded = std::move(other.m_recorded);
    }
    return *this;
}

StagingLocks::Lock::~Lock() {
    release();
}

void StagingLocks::Lock::release() {
    if (m_fd < 0)
        return;
    // Removed while still locked, so that no one takes a file that is going.
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
}

StagingLocks::StagingLocks(QString folder) : m_folder(std::move(folder)) {}

StagingLocks& StagingLocks::shared() {
    static StagingLocks locks(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                              QStringLiteral("/Brindlet/Staging"));
    return locks;
}

QByteArray StagingLocks::stagingPath(const QByteArray& destination) {
    return NativePath::parentOf(destination) + '/' + prefix +
           QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
}

QByteArray StagingLocks::idOf(const QByteArray& name) {
    if (!name.startsWith(prefix))
        return {};
    // `sizeof` counts the closing zero of the prefix, hence the 1 taken off.
    const QByteArray id = name.mid(qsizetype(sizeof prefix - 1));
    return isUuid(id) ? id : QByteArray();
}

QByteArray StagingLocks::lockPath(const QByteArray& id) const {
    return QFile::encodeName(m_folder) + '/' + id;
}

StagingLocks::Lock StagingLocks::hold(const QByteArray& staging) {
    const QByteArray id = idOf(staging.mid(staging.lastIndexOf('/') + 1));
    if (id.isEmpty() || !QDir::isAbsolutePath(m_folder) || !QDir().mkpath(m_folder) ||
        ::chmod(QFile::encodeName(m_folder).constData(), 0700) != 0)
        return {};
    const QByteArray path = lockPath(id);
    // A sweep may take and remove a lock file in the moment between its making and its locking.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return {};
        struct stat status {};
        // flock waits here, so a sweep can remove the file in the meantime. A link count of 0
        // shows that: the lock would sit on a file without a name, which `claim` could not find,
        // so the next attempt makes a new one.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) {
            if (writeAll(fd, staging))
                return Lock(fd, path, staging);
            ::unlink(path.constData());
            ::close(fd);
            return {};
        }
        ::close(fd);
    }
    return {};
}

std::optional<StagingLocks::Lock> StagingLocks::claim(const QByteArray& id) {
    if (!isUuid(id) || !QDir::isAbsolutePath(m_folder))
        return std::nullopt;
    const QByteArray path = lockPath(id);
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // No lock file means that no one holds the item, which is an answer: an empty Lock. Other
        // failures leave the question open and give nothing.
        if (errno == ENOENT)
            return Lock();
        return std::nullopt;
    }
    // Taken without waiting, as a running copy may hold it for long. flock belongs to the opened
    // file, so a lock held elsewhere in this same process refuses it too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return Lock(fd, path, readAll(fd));
}

QList<QByteArray> StagingLocks::recordedIds() const {
    // The ids are gathered before any is claimed, so lock files are not removed while the folder
    // is being read.
    QList<QByteArray> ids;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(QFile::encodeName(m_folder).constData()),
                                               ::closedir);
    if (!folder)
        return ids;
    while (const dirent* entry = ::readdir(folder.get())) {
        const QByteArray name(entry->d_name);
        if (isUuid(name))
            ids.append(name);
    }
    return ids;
}

void StagingLocks::removeUnheld(const std::function<void(const QByteArray& path)>& remove) {
    for (const QByteArray& id : recordedIds()) {
        // `claimed` lives to the end of the round, so `remove` runs under the lock and the lock
        // file goes afterwards, also when a check below skips the item. A file caught before
        // `hold` wrote to it has an empty record and fails the first check.
        const auto claimed = claim(id);
        if (!claimed)
            continue;
        // Only the item the record names under its own id: never anything else a record might say.
        const QByteArray path = claimed->recorded();
        if (!path.startsWith('/') || idOf(path.mid(path.lastIndexOf('/') + 1)) != id)
            continue;
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && status.st_uid == ::getuid())
            remove(path);
    }
}

} // namespace brindlet
