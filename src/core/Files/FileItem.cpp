/*
 * Builds file items from raw values, gives types a readable kind, and supplies the text, hash and
 * debug forms of an item. Kinds come from the MIME database through a cache shared by the whole
 * process and guarded by its own mutex. The cloud status has a fixed text, which the reverse
 * look-up, the hash and the debug output all use.
 */
#include "core/Files/FileItem.h"

#include <QDebug>
#include <QHash>
#include <QHashFunctions>
#include <QMimeDatabase>
#include <mutex>

namespace brindlet {

namespace {

struct KindCache {
    std::mutex mutex;
    QHash<QString, QString> kinds;
};

KindCache& kindCache() {
    // A local static is created on first use, and C++ makes that safe when several threads arrive
    // at once.
    static KindCache cache;
    return cache;
}

size_t hashDate(const std::optional<QDateTime>& date, size_t seed) {
    // The flag keeps a missing date apart from one at 0 ms. Hashing the milliseconds gives the
    // same instant the same hash in whatever time zone it is expressed.
    return date ? qHashMulti(seed, true, date->toMSecsSinceEpoch()) : qHashMulti(seed, false);
}

} // namespace

FileItem FileItem::make(Values values) {
    FileItem item;
    item.path = std::move(values.path);
    item.name = std::move(values.name);
    // The fallback reads item.name, because values.name has been moved from by now.
    item.displayName = values.displayName.value_or(item.name);
    item.isDirectory = values.isDirectory;
    item.isPackage = values.isPackage;
    item.isHidden = values.isHidden;
    item.isAlias = values.isAlias;
    item.isSymbolicLink = values.isSymbolicLink;
    // Asked only after the flags above are set on the item. A folder keeps no size, even when the
    // values carry one.
    if (!item.isFolder())
        item.size = values.size;
    item.modified = std::move(values.modified);
    item.created = std::move(values.created);
    item.added = std::move(values.added);
    item.kind = std::move(values.kind);
    item.typeIdentifier = std::move(values.typeIdentifier);
    item.cloudStatus = values.cloudStatus;
    item.device = values.device;
    item.inode = values.inode;
    return item;
}

QString FileItem::kindOfType(const std::optional<QString>& typeIdentifier) {
    if (!typeIdentifier)
        return {};
    auto& cache = kindCache();
    {
        std::lock_guard lock(cache.mutex);
        const auto hit = cache.kinds.constFind(*typeIdentifier);
        // The text is copied out while the lock is still held. An empty text is a hit too, so an
        // unknown type is looked up in the database only until its first result is stored.
        if (hit != cache.kinds.cend())
            return *hit;
    }
    // The database look-up runs without the lock; two threads missing together both store the same text.
    const QMimeType type = QMimeDatabase().mimeTypeForName(*typeIdentifier);
    const QString text = type.isValid() ? type.comment() : QString();
    // The first lock ended with its block; std::mutex cannot be locked twice by one thread, so
    // that block must stay.
    std::lock_guard lock(cache.mutex);
    cache.kinds.insert(*typeIdentifier, text);
    return text;
}

QString rawValue(FileItem::CloudStatus status) {
    switch (status) {
    case FileItem::CloudStatus::local:
        return QStringLiteral("local");
    case FileItem::CloudStatus::cloudOnly:
        return QStringLiteral("cloudOnly");
    case FileItem::CloudStatus::downloading:
        return QStringLiteral("downloading");
    }
    return {};
}

std::optional<FileItem::CloudStatus> cloudStatusFromRawValue(QStringView raw) {
    // This list is kept by hand: a new status has to be added here as well as in rawValue().
    for (auto status : {FileItem::CloudStatus::local, FileItem::CloudStatus::cloudOnly,
                        FileItem::CloudStatus::downloading}) {
        if (rawValue(status) == raw)
            return status;
    }
    return std::nullopt;
}

size_t qHash(const FileItem& item, size_t seed) {
    // Each step feeds its result into the next as the seed, so every field affects the final hash.
    seed = qHashMulti(seed, item.path, item.name, item.displayName, item.isDirectory, item.isPackage,
                      item.isHidden, item.isAlias, item.isSymbolicLink);
    // As with the dates, a flag tells a missing size from a size of 0.
    seed = item.size ? qHashMulti(seed, true, *item.size) : qHashMulti(seed, false);
    seed = hashDate(item.modified, seed);
    seed = hashDate(item.created, seed);
    seed = hashDate(item.added, seed);
    seed = qHash(item.kind, seed);
    seed = item.typeIdentifier ? qHashMulti(seed, true, *item.typeIdentifier) : qHashMulti(seed, false);
    seed = qHashMulti(seed, item.device, item.inode);
    return qHash(rawValue(item.cloudStatus), seed);
}

QDebug operator<<(QDebug debug, const FileItem& item) {
    // Restores the caller's stream settings on return, as nospace() would otherwise stay in force.
    QDebugStateSaver saver(debug);
    debug.nospace() << "FileItem(" << item.path << ", dir " << item.isDirectory << ", link "
                    << item.isSymbolicLink << ", hidden " << item.isHidden << ", size "
                    << (item.size ? QString::number(*item.size) : QStringLiteral("none")) << ", modified "
                    << item.modified.value_or(QDateTime()) << ", kind " << item.kind << ", type "
                    << item.typeIdentifier.value_or(QString()) << ", " << rawValue(item.cloudStatus) << ")";
    return debug;
}

} // namespace brindlet
