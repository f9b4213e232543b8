#include "app/System/SingleInstance.h"

#include "core/Storage/DataRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <signal.h>

namespace brindlet {

SingleInstance::SingleInstance(const QString& folder, const QString& name)
    : m_path(folder.isEmpty() ? QString() : QDir(folder).filePath(name + QStringLiteral(".lock"))) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::runtimeFolder() {
    return runtimeFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                         QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

QString SingleInstance::runtimeFolder(const QString& runtimeLocation, const QString& cacheBase) {
    if (!runtimeLocation.isEmpty() && QDir::isAbsolutePath(runtimeLocation))
        return runtimeLocation;
    // The user's own cache folder, never the shared /tmp where another user could make it first.
    if (!cacheBase.isEmpty() && QDir::isAbsolutePath(cacheBase))
        return QDir(cacheBase).filePath(QStringLiteral("Brindlet/runtime"));
    return {};
}

SingleInstance::Outcome SingleInstance::acquire(std::optional<qint64> waitedFor) {
    if (holdsLock())
        return Outcome::first;
    if (!QDir::isAbsolutePath(m_path))
        return Outcome::noFolder;
    DataRoot::makePrivateFolder(QFileInfo(m_path).path());
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock never goes stale by age: only a copy that has ended gives it up.
    m_lock->setStaleLockTime(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(0))
            return Outcome::first;
        if (m_lock->error() != QLockFile::LockFailedError)
            break;
        qint64 pid = 0;
        QString host;
        QString application;
        if (!m_lock->getLockInfo(&pid, &host, &application))
            return Outcome::anotherRuns;
        const bool ownOrWaitedFor =
            pid == QCoreApplication::applicationPid() || (waitedFor && pid == *waitedFor);
        // Signal 0 only asks whether the process exists; a process of another user answers EPERM.
        if (!ownOrWaitedFor && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            return Outcome::anotherRuns;
        m_lock->removeStaleLockFile();
    }
    // A runtime folder we cannot write to: better one copy too many than none at all.
    return Outcome::first;
}

} // namespace brindlet
