/*
 * Builds a folder's listing in three passes on the worker. The first picks out the note files and
 * takes over summaries from the cache where path, date and size agree; the second reads the others
 * in parallel; the third fills the cache and the listing in folder order. Just the first and last
 * passes touch m_cache, and they run on the worker's single thread, so it needs no lock.
 */
#include "app/Notes/NoteIndexer.h"

#include "app/Notes/NoteFile.h"
#include "core/Notes/NoteText.h"
#include "platform/Files/FileStamp.h"
#include "platform/Files/FolderReader.h"

#include <QFile>
#include <QSet>
#include <QtConcurrent>

namespace brindlet {

namespace {

struct Seen {
    QString path;
    QDateTime modified;
    qint64 size = 0;
    std::optional<NoteSummary> summary;
};

std::optional<QByteArray> bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The earlier file counts only when the current one cannot be opened; a current file that is empty
// still wins.
NoteFavorites favoritesIn(const QString& folder) {
    if (const auto data = bytesOf(folder + QLatin1Char('/') + NoteFavorites::fileName))
        return NoteFavorites::fromData(*data);
    if (const auto data = bytesOf(folder + QLatin1Char('/') + NoteFavorites::earlierFileName))
        return NoteFavorites::fromEarlierData(*data);
    return {};
}

} // namespace

NoteIndexer::NoteIndexer(Reader reader)
    : m_reader(reader ? std::move(reader)
                      : [](const QString& path, qint64 limit) { return NoteFile::read(path, limit); }),
      m_worker(QStringLiteral("Note indexer")) {}

QFuture<std::expected<NoteIndexer::Listing, QString>> NoteIndexer::list(const QString& folder) {
    return m_worker.run([this, folder] { return listNow(folder); });
}

QFuture<void> NoteIndexer::forget() {
    return m_worker.run([this] { m_cache.clear(); });
}

std::expected<NoteIndexer::Listing, QString> NoteIndexer::listNow(const QString& folder) {
    const auto items = FolderReader().read(folder);
    if (!items)
        return std::unexpected(items.error().text);

    QList<Seen> seen;
    seen.reserve(items->size());
    for (const FileItem& item : *items) {
        if (!NoteText::isNoteFile(item.name) || item.isDirectory)
            continue;
        Seen entry{item.path, item.modified.value_or(QDateTime()), item.size.value_or(0), std::nullopt};
        if (item.isSymbolicLink) {
            // A link counts as the note it points at.
            const auto stamp = FileStamp::of(item.path);
            if (!stamp || !stamp->isRegular)
                continue;
            // The target's date and size replace the link's own, so an edit of the target makes
            // the cached summary stale.
            entry.modified = stamp->modified.value_or(QDateTime());
            entry.size = stamp->size.value_or(0);
        }
        if (const auto cached = m_cache.constFind(item.path);
            cached != m_cache.constEnd() && cached->modified == entry.modified && cached->size == entry.size)
            entry.summary = cached->summary;
        seen.append(std::move(entry));
    }

    // Files are read side by side: most of a first listing is waiting for the disk.
    QtConcurrent::blockingMap(seen, [this](Seen& entry) {
        // Each call changes its own entry alone. m_reader is called from several threads at once,
        // so a reader must bear that.
        if (entry.summary)
            return;
        if (const auto contents = m_reader(entry.path, readLimit))
            entry.summary = NoteSummary::of(entry.path, *contents);
    });

    Listing listing;
    QSet<QString> paths;
    for (Seen& entry : seen) {
        // Noted before the summary is checked, so that the sweep below spares the cache entry of a
        // file that could not be read.
        paths.insert(entry.path);
        if (!entry.summary)
            continue; // unreadable: left out, and whatever the cache held stays
        // The cache takes its copy first, because the next line moves the summary away.
        m_cache.insert(entry.path, Entry{entry.modified, entry.size, *entry.summary});
        listing.notes.append(std::move(*entry.summary));
    }
    for (auto cached = m_cache.begin(); cached != m_cache.end();)
        cached = paths.contains(cached.key()) ? std::next(cached) : m_cache.erase(cached);
    listing.favorites = favoritesIn(folder);
    return listing;
}

} // namespace brindlet
