#pragma once

#include "app/Notes/NoteFileError.h"
#include "core/Notes/NoteFavorites.h"
#include "core/Notes/NoteSummary.h"
#include "core/Storage/SerialWorker.h"

#include <QFuture>
#include <QHash>
#include <expected>
#include <functional>
#include <optional>

namespace brindlet {

// Lists a notes folder into summaries, reading again only the files whose date or size changed
// since its last listing. Listings run one at a time on the indexer's own thread; the reads of one
// listing run in parallel.
class NoteIndexer {
public:
    struct Listing {
        QList<NoteSummary> notes; // in the folder's order; sorting is the library's
        NoteFavorites favorites;
    };
    using Reader =
        std::function<std::expected<NoteFileContents, NoteFileError>(const QString& path, qint64 limit)>;

    static constexpr qint64 readLimit = 2'000'000;

    // The reader is NoteFile::read unless a test counts or fails reads.
    explicit NoteIndexer(Reader reader = {});

    // Fails with the system's reason when the folder cannot be listed; the cache then stays.
    QFuture<std::expected<Listing, QString>> list(const QString& folder);
    QFuture<void> forget();

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        NoteSummary summary;
    };

    std::expected<Listing, QString> listNow(const QString& folder);

    Reader m_reader;
    QHash<QString, Entry> m_cache; // the worker's alone
    SerialWorker m_worker;         // last: it finishes queued work while the rest still stands
};

} // namespace brindlet
