/*
 * Turns a folder reference into a path in up to two steps: a stat of the path of the lease already
 * held, then, if that yields nothing, the path taken from the bookmark or stored beside it. Both
 * steps share one Pending, whose promise gets a single answer. The stats run off the main thread,
 * so a stop can come in between; the generation counted per reference id is compared again after
 * each wait, and an outdated resolution answers empty.
 */
#include "app/FileOps/FolderAccess.h"
#include "core/Await.h"
#include "platform/Files/NativePath.h"

#include <QDir>
#include <QPromise>
#include <QtConcurrent>
#include <sys/stat.h>

namespace brindlet {

namespace {

// The path is captured by value because the task outlives this call. A path that cannot be encoded
// counts as absent, and stat follows links.
QFuture<bool> existsInBackground(const QString& path) {
    return QtConcurrent::run([path] {
        const auto native = NativePath::encode(path);
        struct stat status {};
        return native && ::stat(native->constData(), &status) == 0;
    });
}

// Our bookmark is an absolute path's bytes; anything else was made elsewhere.
std::optional<QString> ownBookmarkPath(const QByteArray& bookmark) {
    if (!bookmark.startsWith('/') || bookmark.contains('\0'))
        return std::nullopt;
    return QDir::cleanPath(NativePath::decode(bookmark));
}

// The added slash keeps "/a/b" from holding "/a/bc". The root already ends in one; "//" would
// match nothing.
bool holds(const QString& folder, const QString& path) {
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    return cleanPath == cleanFolder ||
           cleanPath.startsWith(cleanFolder == u"/" ? cleanFolder : cleanFolder + u'/');
}

} // namespace

struct FolderAccess::Pending {
    FolderReference reference;
    // The count when the resolution began; none if the id had never been stopped.
    std::optional<int> generation;
    QPromise<Resolution> promise;

    void answer(Resolution resolution) {
        promise.addResult(std::move(resolution));
        promise.finish();
    }
};

FolderAccess::~FolderAccess() = default;

QByteArray FolderAccess::bookmark(const QString& path) {
    return NativePath::encode(path).value_or(path.toUtf8());
}

QFuture<FolderAccess::Resolution> FolderAccess::resolve(const FolderReference& reference) {
    auto pending = std::make_shared<Pending>();
    pending->reference = reference;
    if (const auto generation = m_generations.constFind(reference.id); generation != m_generations.cend())
        pending->generation = *generation;
    pending->promise.start();
    QFuture<Resolution> future = pending->promise.future();

    const auto lease = m_accessed.value(reference.id);
    if (!lease) {
        resolveBookmark(pending);
        return future;
    }
    await<bool>(existsInBackground(lease->path()), this,
                [this, pending, path = lease->path()](std::optional<bool> exists) {
                    // A stopped resolution also takes the second branch, where the check at its
                    // start answers empty.
                    if (exists.value_or(false) && isCurrent(*pending))
                        pending->answer({path, std::nullopt});
                    else
                        resolveBookmark(pending);
                });
    return future;
}

void FolderAccess::resolveBookmark(const std::shared_ptr<Pending>& pending) {
    const FolderReference& reference = pending->reference;
    const auto own = ownBookmarkPath(reference.bookmark);
    // A bookmark made elsewhere finds the folder through the path stored beside it.
    const QString path = own                               ? *own
                         : reference.path.startsWith(u'/') ? QDir::cleanPath(reference.path)
                                                           : QString();
    // This check must come before the insert below, or a stopped reference would get a lease
    // again.
    if (path.isEmpty() || !isCurrent(*pending)) {
        pending->answer({});
        return;
    }
    // An unchanged path keeps the same lease object, so its holders go on sharing it. For another
    // path only the map's entry changes; whoever holds the old lease keeps it.
    const auto held = m_accessed.value(reference.id);
    if (!held || held->path() != path)
        m_accessed.insert(reference.id, std::make_shared<FolderLease>(path));
    await<bool>(existsInBackground(path), this,
                [this, pending, path, foreign = !own](std::optional<bool> exists) {
                    if (!exists.value_or(false) || !isCurrent(*pending)) {
                        pending->answer({});
                        return;
                    }
                    // With an own bookmark of "/b/x" and a stored path of "/a/x", only the path is
                    // renewed; a foreign bookmark is rewritten too.
                    std::optional<FolderReference> renewed;
                    if (foreign || path != pending->reference.path) {
                        renewed = pending->reference;
                        renewed->path = path;
                        if (foreign)
                            renewed->bookmark = bookmark(path);
                    }
                    pending->answer({path, renewed});
                });
}

// Begun with none, a resolution is outdated once the first stop sets 1; begun at 1, once the next
// sets 2.
bool FolderAccess::isCurrent(const Pending& pending) const {
    const auto generation = m_generations.constFind(pending.reference.id);
    return generation == m_generations.cend() ? !pending.generation : pending.generation == *generation;
}

QList<std::shared_ptr<FolderLease>> FolderAccess::leases(const std::optional<QStringList>& paths) const {
    QList<std::shared_ptr<FolderLease>> found;
    for (const auto& lease : m_accessed) {
        // No list matches every lease, an empty list matches none.
        if (!paths || std::any_of(paths->cbegin(), paths->cend(),
                                  [&](const QString& path) { return holds(lease->path(), path); }))
            found.append(lease);
    }
    return found;
}

void FolderAccess::stop(const QString& id) {
    // Counts are kept for good: without its entry, a resolution begun before the first stop would
    // look current again.
    ++m_generations[id];
    m_accessed.remove(id);
}

void FolderAccess::keepOnly(const QSet<QString>& ids) {
    // The keys are copied first because stop() removes entries from the hash.
    const QStringList held = m_accessed.keys();
    for (const QString& id : held) {
        if (!ids.contains(id))
            stop(id);
    }
}

} // namespace brindlet
