/*
 * Moves items by rename into the "files" folder and notes each original path in a record of the
 * same name under "info". Registered faults are consulted first, under the mutex. The location
 * answered by a move is what forget() needs to find the record again.
 */
#include "platform/Files/FolderTrash.h"

#include "platform/Files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace brindlet {

FolderTrash::FolderTrash(const QString& folder) : m_folder(folder) {
    // A rename creates no parent folders, so both must stand before the first move.
    QDir().mkpath(filesPath());
    QDir().mkpath(infoPath());
}

QString FolderTrash::filesPath() const {
    return m_folder + QStringLiteral("/files");
}

QString FolderTrash::infoPath() const {
    return m_folder + QStringLiteral("/info");
}

void FolderTrash::failOn(const QString& path, int error) {
    std::lock_guard guard(m_mutex);
    m_failures.insert(path, error);
}

void FolderTrash::loseLocationOf(const QString& path) {
    std::lock_guard guard(m_mutex);
    m_lost.insert(path);
}

std::expected<QString, std::error_code> FolderTrash::moveToTrash(const QString& path) {
    bool lost = false;
    {
        std::lock_guard guard(m_mutex);
        if (m_failures.contains(path))
            return std::unexpected(std::error_code(m_failures.value(path), std::system_category()));
        lost = m_lost.contains(path);
    }
    const auto native = NativePath::encode(path);
    if (!native)
        return std::unexpected(native.error());
    const QString name = QFileInfo(path).fileName();
    // A taken name gets a number: a second "a.txt" becomes "a.txt.2", a third "a.txt.3".
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? name : name + u'.' + QString::number(n);
        const QString target = filesPath() + u'/' + candidate;
        // The kernel tests and takes the name in one step, so two moves at once cannot replace
        // each other's item.
        if (::renameat2(AT_FDCWD, native->constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                        RENAME_NOREPLACE) == 0) {
            QFile info(infoPath() + u'/' + candidate + QStringLiteral(".trashinfo"));
            if (info.open(QIODevice::WriteOnly))
                info.write("[Trash Info]\nPath=" + QFile::encodeName(path) + '\n');
            return lost ? QString() : target;
        }
        // Only a taken name is worth another try; other errors, such as a rename across file
        // systems, would repeat forever.
        if (errno != EEXIST)
            return std::unexpected(std::error_code(errno, std::system_category()));
    }
}

// Only direct children count: an entry deeper inside a trashed folder answers false.
bool FolderTrash::holds(const QString& path) const {
    return QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(filesPath());
}

// Only the record goes; the item itself is not touched.
void FolderTrash::forget(const QString& inTrash) {
    QFile::remove(infoPath() + u'/' + QFileInfo(inTrash).fileName() + QStringLiteral(".trashinfo"));
}

} // namespace brindlet
