#pragma once

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace brindlet {

// One running copy per user and flavour: an exclusive lock file in the user's runtime folder,
// held for the life of the process. A lock left by a copy that has ended is taken over.
class SingleInstance {
public:
    enum class Outcome {
        first,
        anotherRuns,
        noFolder, // no absolute folder to keep the lock in: the lock is never made relative to cwd
    };

    // `name` tells the flavours apart (the bundle identifier).
    SingleInstance(const QString& folder, const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // `waitedFor` is the copy this one waited for at a restart: its lock never counts.
    Outcome acquire(std::optional<qint64> waitedFor = std::nullopt);
    bool holdsLock() const { return m_lock && m_lock->isLocked(); }
    QString path() const { return m_path; }

    // $XDG_RUNTIME_DIR, or the folder Qt falls back to without one; when Qt has none (its
    // fallback belongs to another user), a private folder in the user's cache folder.
    static QString runtimeFolder();
    // The same from the runtime location Qt answered and the user's cache folder; empty when
    // neither is an absolute path.
    static QString runtimeFolder(const QString& runtimeLocation, const QString& cacheBase);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace brindlet
