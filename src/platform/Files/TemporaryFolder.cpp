/*
 * Keeps a private folder for temporary items under the cache location, creating it on request and
 * clearing entries that have aged past a day.
 */
#include "platform/Files/TemporaryFolder.h"

#include "platform/Files/LocalFileSystem.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <sys/stat.h>

namespace brindlet {

TemporaryFolder::TemporaryFolder(QString path) : m_path(std::move(path)) {}

QString TemporaryFolder::standardPath() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/Temporary Items");
}

bool TemporaryFolder::prepare() const {
    if (!QDir().mkpath(m_path))
        return false;
    // mkpath also succeeds for a folder that already exists, so the mode is set again on each
    // call, not just on creation.
    return ::chmod(QFile::encodeName(m_path).constData(), 0700) == 0;
}

void TemporaryFolder::removeLeftovers(const QDateTime& now) const {
    const QDateTime limit = now.addDays(-1);
    LocalFileSystem files;
    const QFileInfoList entries =
        QDir(m_path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The comparison is strict, so an entry changed exactly one day before now stays. A failed
        // removal is ignored and the loop goes on.
        if (entry.lastModified() < limit)
            (void)files.remove(entry.filePath());
    }
}

} // namespace brindlet
