/*
 * Keeps the notes and favourites of one shown folder in step with the disk and with the settings
 * that choose the folder. A load picks the folder, finds and watches it, tidies it if this run has
 * not done so, and lists it; later changes on disk come through refresh and end in a new listing.
 * File work runs on other threads and comes back in continuations, which compare the generation
 * they began with to m_generation, so that a late result of an earlier load changes nothing.
 * Favourites change in memory first and are then written by one serial writer; a listing replaces
 * them only when no change or write overlapped it.
 */
#include "app/Notes/NotesLibrary.h"

#include "app/FileOps/FolderAccess.h"
#include "app/FileOps/FolderLease.h"
#include "app/FileOps/FolderWatcher.h"
#include "app/Notes/NoteLanguages.h"
#include "app/Notes/WelcomeNote.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Files/FileNames.h"
#include "core/Log.h"
#include "core/Notes/NoteText.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Storage/WholeFile.h"
#include "platform/Files/FileCoordination.h"
#include "platform/Files/FileStamp.h"
#include "platform/Files/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSet>
#include <QTimeZone>
#include <QtConcurrent>

namespace brindlet {

namespace {

constexpr qint64 welcomeReadLimit = 65536;

QString joined(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// The link check matters for a link whose target is gone: the name is taken although there is no
// file behind it.
bool exists(const QString& path) {
    return FileStamp::of(path).has_value() || QFileInfo(path).isSymLink();
}

// Two locations count as the same while the reference keeps its id, whatever path it holds, so a
// renewed reference does not look like another folder.
QString locationKey(const FolderLocation& location) {
    return location.reference ? location.reference->id : QStringLiteral("standard");
}

// The part after the last slash: "/n/a.md" gives "a.md", and text without a slash comes back
// whole.
QString fileNameOf(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// Shared because a QPromise can only be moved, while several continuations need the same one. Each
// way through those continuations has to call finish(): a promise destroyed before that cancels
// its future.
std::shared_ptr<QPromise<void>> started() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

// A future that is finished from the start, so that early returns have the same type as real work.
template <typename T> QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// Runs on the favourites writer's thread, so it gets everything as arguments and touches no member
// of the library.
void writeFavorites(const QString& folder, const QByteArray& bytes, bool remove) {
    const QString file = joined(folder, NoteFavorites::fileName);
    const FileCoordination::Lock lock = FileCoordination::shared().lock({file});
    if (remove) {
        QFile::remove(file);
    } else if (const auto written = WholeFile::write(file, bytes); !written) {
        // The earlier file stays while it holds the only stored copy.
        qCWarning(Log::storage(), "Favourite notes not saved: %s",
                  qUtf8Printable(WholeFile::description(written.error())));
        return;
    }
    // Reached after a removal too, so that clearing the favourites leaves no earlier file to bring
    // them back.
    QFile::remove(joined(folder, NoteFavorites::earlierFileName));
}

// Reads a small file as UTF-8 with repair; nothing when it cannot be read or is too large.
std::optional<QString> smallText(const QString& path) {
    const auto bytes = FileStamp::readAtMost(path, welcomeReadLimit - 1);
    if (!bytes || bytes->size() >= welcomeReadLimit)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

// The order a file browser shows: letter case ignored, runs of digits compared by their value
// ("Note 2" before "Note 10"). Not the locale's collator: in the C locale it has no numeric mode.
int compareNames(const QString& a, const QString& b) {
    // Two positions, because equal digit runs can differ in length: "02" and "2" match but take
    // two steps in one name and one in the other.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a.at(i).isDigit())
                ++i;
            while (j < b.size() && b.at(j).isDigit())
                ++j;
            // The runs stay text and are never turned into numbers, so a run of any length
            // compares without overflow.
            QStringView digitsA = QStringView(a).sliced(startA, i - startA);
            QStringView digitsB = QStringView(b).sliced(startB, j - startB);
            // One digit is always kept, so "000" becomes "0" and still compares as a number.
            while (digitsA.size() > 1 && digitsA.front() == QLatin1Char('0'))
                digitsA = digitsA.sliced(1);
            while (digitsB.size() > 1 && digitsB.front() == QLatin1Char('0'))
                digitsB = digitsB.sliced(1);
            // Without leading zeros the longer run is the larger number: in "Note 2" and "Note 10"
            // the sizes are 1 and 2, so "Note 2" comes first. Runs of equal size compare digit by
            // digit as text.
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int order = digitsA.compare(digitsB); order != 0)
                return order;
            // Both positions already stand behind their runs, so the steps at the end of the loop
            // must not be taken.
            continue;
        }
        if (const int order =
                QStringView(a).sliced(i, 1).compare(QStringView(b).sliced(j, 1), Qt::CaseInsensitive);
            order != 0)
            return order;
        ++i;
        ++j;
    }
    // One name ran out while the other goes on: the shorter comes first, as "Note" before "Note
    // 2".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Names equal so far may still differ in case or leading zeros. The exact comparison gives
    // them a fixed order, "Note 02" before "Note 2", and yields 0 only for identical names.
    return a.compare(b);
}

} // namespace

// The start time is taken once and later handed to each tidy. The first-tidy promise starts open,
// so callers of firstTidied() wait until tidiedFirst() closes it.
NotesLibrary::NotesLibrary(Services services, QObject* parent)
    : QObject(parent), m_settings(services.settings), m_dataFolder(services.dataFolder),
      m_events(services.events), m_trash(services.trash), m_languages(services.languages),
      m_recovery(std::make_unique<NoteRecoveryStore>(services.dataFolder)),
      m_access(std::make_unique<FolderAccess>()), m_indexer(std::make_unique<NoteIndexer>(services.reader)),
      m_worker(std::make_unique<FileWorker>(services.files, services.trash, services.temporary)),
      m_favoritesWriter(std::make_unique<SerialWorker>(QStringLiteral("Note favourites"))),
      m_started(QDateTime::currentDateTimeUtc()), m_firstTidy(started()) {}

// Whoever still waits on firstTidied() gets a finished future, not one cancelled by the promise's
// destruction.
NotesLibrary::~NotesLibrary() {
    tidiedFirst();
}

QString NotesLibrary::unavailableText() {
    return tr("The notes folder is not available.");
}

// The ordered lists are derived from the notes and the favourites, so a change to either has to
// drop the cache. Code that edits m_notes in place, as followMove does, must reset it itself.
void NotesLibrary::setNotes(QList<NoteSummary> notes) {
    m_notes = std::move(notes);
    m_orderedCache.reset();
}

void NotesLibrary::setFavorites(NoteFavorites favorites) {
    m_favorites = std::move(favorites);
    m_orderedCache.reset();
}

// A stored tab id that is no longer among the folder tabs falls back to the main folder.
NotesLibrary::WantedFolder NotesLibrary::wantedFolder() const {
    const QString tab = m_settings.value(Setting::notesFolderTab());
    if (tab != mainFolderID) {
        for (const FolderReference& reference : m_settings.value(Setting::notesFolderTabs()))
            if (reference.id == tab)
                return {tab, FolderLocation::custom(reference)};
    }
    return {mainFolderID, m_settings.value(Setting::notesLocation())};
}

// The tab id alone is not enough: the main folder keeps its id when its location setting changes,
// and only the location key shows that.
bool NotesLibrary::needsLoading() const {
    const WantedFolder wanted = wantedFolder();
    return wanted.id != m_shownFolderID || !m_shownLocationID ||
           *m_shownLocationID != locationKey(wanted.location);
}

// The path as stored in the reference, which can be named even when the reference does not
// resolve.
QString NotesLibrary::missingPath() const {
    const WantedFolder wanted = wantedFolder();
    if (wanted.location.reference)
        return wanted.location.reference->path;
    return joined(m_dataFolder, standardFolderName);
}

// The file work here captures the returned list in its lambda or continuation, so the leases last
// until that work has ended.
QList<std::shared_ptr<FolderLease>> NotesLibrary::leases(const QStringList& paths) const {
    return m_access->leases(paths);
}

// Raising the generation makes the loads and listings still under way stale. Their futures finish
// all the same, so a finished future does not mean that its own load was the one shown.
QFuture<void> NotesLibrary::load() {
    auto promise = started();
    const int generation = ++m_generation;
    const WantedFolder wanted = wantedFolder();
    const QString key = locationKey(wanted.location);
    // An already finished future without a value, for the case where the folder stays the same and
    // nothing has to be forgotten.
    QFuture<void> reset = ready(0).then([](int) {});
    // All state of the former folder goes before the first wait, so its notes and favourites never
    // appear under the new folder's id. A repeated load of the same folder keeps what is shown
    // until the new listing arrives.
    if (wanted.id != m_shownFolderID || !m_shownLocationID || *m_shownLocationID != key) {
        m_shownFolderID = wanted.id;
        m_folder.reset();
        m_watcher.reset();
        setNotes({});
        setFavorites({});
        // What memory knows about favourites belongs to the former folder, so the next listing's
        // are taken whatever the counters say.
        m_takesNextFavorites = true;
        m_isLoaded = false;
        reset = m_indexer->forget();
    }
    m_shownLocationID = key;
    continueOn(reset, this, [this, generation, wanted, promise] {
        if (wanted.location.reference) {
            continueOn(m_access->resolve(*wanted.location.reference), this,
                       [this, generation, wanted, promise](const FolderAccess::Resolution& resolution) {
                           if (resolution.renewed)
                               keep(*resolution.renewed, wanted.id);
                           resolved(generation, wanted, resolution.path, promise);
                       });
            return;
        }
        const QString standard = joined(m_dataFolder, standardFolderName);
        continueOn(
            QtConcurrent::run([standard] { return QDir().mkpath(standard) && QFileInfo(standard).isDir(); }),
            this, [this, generation, wanted, promise, standard](bool made) {
                resolved(generation, wanted, made ? std::optional<QString>(standard) : std::nullopt, promise);
            });
    });
    return promise->future();
}

// Tabs are matched by the reference's id. If the tab was removed while the reference was being
// resolved, nothing matches and it is not added again.
void NotesLibrary::keep(const FolderReference& renewed, const QString& id) {
    if (id == mainFolderID) {
        m_settings.set(Setting::notesLocation(), FolderLocation::custom(renewed));
        return;
    }
    QList<FolderReference> tabs = m_settings.value(Setting::notesFolderTabs());
    for (FolderReference& tab : tabs)
        if (tab.id == renewed.id)
            tab = renewed;
    m_settings.set(Setting::notesFolderTabs(), tabs);
}

void NotesLibrary::resolved(int generation, const WantedFolder& wanted, std::optional<QString> path,
                            std::shared_ptr<QPromise<void>> promise) {
    // A newer load has taken over; this one only releases its waiter.
    if (generation != m_generation) {
        promise->finish();
        return;
    }
    m_access->keepOnly(wanted.location.reference ? QSet<QString>{wanted.location.reference->id}
                                                 : QSet<QString>{});
    // A folder that cannot be reached still counts as loaded, so that views can show it as
    // missing. No tidy will run for it, so those waiting on the first one are released here.
    if (!path) {
        becomeMissing();
        m_isLoaded = true;
        tidiedFirst();
        emit changed();
        promise->finish();
        return;
    }
    m_isMissing = false;
    // The folder is already shown and watched, so a repeated load needs only a fresh listing.
    if (m_folder == path) {
        showFolder(generation, *path, promise);
        return;
    }
    m_folder = path;
    // Watched from now on: a newer load of the same folder finds it shown and goes straight on.
    m_watcher = std::make_unique<FolderWatcher>(m_events, *path, [this](const QStringList&) { refresh(); });
    m_watcher->start();
    // Needed beside the call in load(): a reference with the same id can resolve to another path,
    // and then load() has cleared nothing.
    continueOn(m_indexer->forget(), this, [this, generation, path = *path, promise] {
        if (generation != m_generation) {
            promise->finish();
            return;
        }
        if (m_tidied.contains(path))
            return showFolder(generation, path, promise);
        // Before this run writes anything there: what an earlier run's crash left in the folder.
        m_tidied.insert(path);
        // Copied into locals because the tidy runs on another thread and must not reach into the
        // library.
        const QString rescueFolder = NoteRecoveryStore::folder(m_dataFolder);
        const QDateTime started = m_started;
        const auto held = leases({path});
        continueOn(QtConcurrent::run(
                       [path, rescueFolder, started, held] { NoteFile::tidy(path, rescueFolder, started); }),
                   this, [this, generation, path, promise] {
                       // Comes before the generation check: the tidy is done even if its load has
                       // become stale, and waiters must not hang on that.
                       tidiedFirst();
                       if (generation != m_generation) {
                           promise->finish();
                           return;
                       }
                       showFolder(generation, path, promise);
                   });
    });
}

// Finishes after the first tidy, when the folder turns out to be missing, or when the library is
// destroyed, whichever comes first.
QFuture<void> NotesLibrary::firstTidied() const {
    return m_firstTidy->future();
}

void NotesLibrary::tidiedFirst() {
    if (!m_firstTidy->future().isFinished())
        m_firstTidy->finish();
}

// Without m_folder, reload() and refresh() do nothing, and without the watcher no change on disk
// is noticed, so only a new load() leaves this state. Callers emit changed() themselves.
void NotesLibrary::becomeMissing() {
    m_folder.reset();
    m_isMissing = true;
    m_watcher.reset();
    setNotes({});
}

// The order matters for the main folder. The sample is created before the listing so that the
// listing includes it; it is rewritten after the listing because the favourites must be in memory
// to follow its new name. Only a rewrite needs the second listing.
void NotesLibrary::showFolder(int generation, const QString& path, std::shared_ptr<QPromise<void>> promise) {
    const bool isMain = m_shownFolderID == mainFolderID;
    QFuture<void> sample = isMain ? createSampleIfNeeded(path) : ready(0).then([](int) {});
    continueOn(sample, this, [this, generation, path, promise, isMain] {
        if (generation != m_generation) {
            promise->finish();
            return;
        }
        continueOn(reload(generation), this, [this, generation, path, promise, isMain] {
            if (!isMain || generation != m_generation) {
                promise->finish();
                return;
            }
            continueOn(rewriteSampleIfNeeded(path), this, [this, generation, promise](bool rewritten) {
                if (!rewritten || generation != m_generation) {
                    promise->finish();
                    return;
                }
                continueOn(reload(generation), this, [promise] { promise->finish(); });
            });
        });
    });
}

QFuture<void> NotesLibrary::reload() {
    return reload(m_generation);
}

QFuture<void> NotesLibrary::reload(int generation) {
    auto promise = started();
    if (!m_folder) {
        promise->finish();
        return promise->future();
    }
    const QString path = *m_folder;
    const auto held = m_access->leases(QStringList{path});
    // These counters are noted before the disk is read, and applyListing compares them with their
    // later values. A favourite toggled meanwhile raises the revision, say from 3 to 4. A write
    // that was pending at the start and ended during the listing leaves the revision at 3 and
    // nothing pending; only the count of finished writes shows that the file may have been read
    // too early.
    const int revision = m_favoritesRevision;
    const int writesDone = m_favoriteWritesDone;
    const int number = ++m_listingsBegun;
    continueOn(m_indexer->list(path), this,
               [this, generation, number, revision, writesDone, path, promise,
                held](const std::expected<NoteIndexer::Listing, QString>& listing) {
                   applyListing(generation, number, revision, writesDone, listing, path, promise);
               });
    return promise->future();
}

// Takes over a listing or deals with its failure. After a failure the notes shown so far stay,
// unless the folder has been found gone twice without a good listing between.
void NotesLibrary::applyListing(int generation, int number, int revision, int writesDone,
                                const std::expected<NoteIndexer::Listing, QString>& listing,
                                const QString& path, std::shared_ptr<QPromise<void>> promise) {
    if (generation != m_generation) {
        promise->finish();
        return;
    }
    if (listing) {
        // A good listing ends the search for a lost folder, so the next loss gets its own second
        // look.
        m_lookedUpAgain = false;
        setNotes(listing->notes);
        m_listingShown = number;
        // A favourites file read while memory changed, or while a write ran, may be older than memory.
        if (m_takesNextFavorites || (m_favoritesRevision == revision && m_favoriteWritesDone == writesDone &&
                                     m_favoriteWritesPending == 0)) {
            setFavorites(listing->favorites);
            m_takesNextFavorites = false;
        }
        m_isLoaded = true;
        emit changed();
        promise->finish();
        return;
    }
    qCCritical(Log::app()) << "Listing the notes folder failed";
    continueOn(QtConcurrent::run([path] { return QFileInfo::exists(path); }), this,
               [this, generation, promise](bool stillThere) {
                   if (generation != m_generation) {
                       promise->finish();
                       return;
                   }
                   if (!stillThere) {
                       // The first time the folder is gone it is looked up once more, since its
                       // reference may now resolve to another path. If it is gone again before a
                       // listing succeeds, it is missing; without this flag the two steps could
                       // repeat forever.
                       if (m_lookedUpAgain) {
                           becomeMissing();
                           emit changed();
                       } else {
                           m_lookedUpAgain = true;
                           // Queued, so that this listing's promise finishes before the new load
                           // raises the generation.
                           QMetaObject::invokeMethod(
                               this, [this] { load(); }, Qt::QueuedConnection);
                       }
                   }
                   // Even a failed first listing ends the loading state; otherwise views would
                   // wait for notes that do not come.
                   if (!m_isLoaded) {
                       m_isLoaded = true;
                       emit changed();
                   }
                   promise->finish();
               });
}

// Joins bursts of changes: while one reload is queued or running, further calls only set a flag.
// Three changes during a listing lead to one more listing, not three. This relies on reload()
// finishing its future on each path, stale ones included, since the flag is cleared only then.
void NotesLibrary::refresh() {
    if (!m_folder)
        return;
    if (m_refreshInFlight) {
        m_refreshPending = true;
        return;
    }
    m_refreshInFlight = true;
    const int generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            continueOn(reload(generation), this, [this] {
                m_refreshInFlight = false;
                if (std::exchange(m_refreshPending, false))
                    refresh();
            });
        },
        Qt::QueuedConnection);
}

std::optional<NoteSummary> NotesLibrary::note(const QString& name) const {
    for (const NoteSummary& summary : m_notes)
        if (summary.fileName() == name)
            return summary;
    return std::nullopt;
}

// Only files directly in the folder count. For the folder "/n", the path "/n/sub/a.md" is rebuilt
// as "/n/a.md", differs, and is answered without touching the disk.
QFuture<bool> NotesLibrary::holds(const QString& path) {
    if (!m_folder || joined(*m_folder, fileNameOf(path)) != path)
        return ready(false);
    const auto held = leases({path});
    return QtConcurrent::run([path, held] { return exists(path); });
}

// The reference points into the cache, so it is good only until the notes or favourites change
// next.
const NotesLibrary::Ordered& NotesLibrary::ordered() {
    if (m_orderedCache)
        return *m_orderedCache;
    QHash<QString, NoteSummary> byName;
    for (const NoteSummary& summary : std::as_const(m_notes))
        if (!byName.contains(summary.fileName()))
            byName.insert(summary.fileName(), summary);
    Ordered ordered;
    QSet<QString> favoriteNames;
    // Favourites keep their stored order. A name without a note is left out here but stays in
    // m_favorites, so it shows again if the file returns.
    for (const QString& name : m_favorites.names) {
        if (const auto found = byName.constFind(name);
            found != byName.constEnd() && !favoriteNames.contains(name)) {
            ordered.favorites.append(*found);
            favoriteNames.insert(name);
        }
    }
    for (const NoteSummary& summary : std::as_const(m_notes))
        if (!favoriteNames.contains(summary.fileName()))
            ordered.others.append(summary);
    // Newest first; equal times fall back to the name, so the order does not depend on how the
    // folder was listed.
    std::stable_sort(ordered.others.begin(), ordered.others.end(),
                     [](const NoteSummary& a, const NoteSummary& b) {
                         if (a.modified != b.modified)
                             return a.modified > b.modified;
                         return compareNames(a.fileName(), b.fileName()) < 0;
                     });
    m_orderedCache = std::move(ordered);
    return *m_orderedCache;
}

QFuture<FileWorker::Result> NotesLibrary::trash(const QStringList& names) {
    QStringList paths;
    if (m_folder)
        for (const QString& name : names)
            paths.append(joined(*m_folder, name));
    const auto held = leases(paths);
    auto promise = std::make_shared<QPromise<FileWorker::Result>>();
    promise->start();
    continueOn(m_worker->moveToTrash(paths), this,
               [this, names, promise, held](const FileWorker::Result& result) {
                   if (std::any_of(m_favorites.names.cbegin(), m_favorites.names.cend(),
                                   [&names](const QString& name) { return names.contains(name); })) {
                       NoteFavorites kept = m_favorites;
                       kept.names.removeIf([&names](const QString& name) { return names.contains(name); });
                       saveFavorites(kept);
                   }
                   // The result is passed on only after the reload, so a caller that waits for it
                   // finds the list already renewed.
                   continueOn(reload(m_generation), this, [promise, result] {
                       promise->addResult(result);
                       promise->finish();
                   });
               });
    return promise->future();
}

// Finds a free name, moves the file, then brings the favourites and the list after it. The name in
// the result is the one the note now has, which may differ from the wanted one; after an error it
// is the old name.
QFuture<NotesLibrary::Renamed> NotesLibrary::rename(const QString& name, const QString& wanted,
                                                    std::function<void(const QString&)> moved) {
    if (!m_folder)
        return ready(Renamed{name, FileWorker::Result{{}, {unavailableText()}, false}});
    const QString source = joined(*m_folder, name);
    const auto held = leases({source});
    auto promise = std::make_shared<QPromise<Renamed>>();
    promise->start();
    continueOn(freeName(wanted, name), this, [this, name, source, moved, promise, held](const QString& free) {
        continueOn(m_worker->rename(source, free), this,
                   [this, name, free, moved, promise, held](const FileWorker::Result& result) {
                       if (!result.errors.isEmpty()) {
                           promise->addResult(Renamed{name, result});
                           promise->finish();
                           return;
                       }
                       // The caller learns the new path before saveFavorites or the reload
                       // announces a change, so its handlers do not meet a path that is gone.
                       if (m_folder && moved)
                           moved(joined(*m_folder, free));
                       if (m_favorites.contains(name)) {
                           // Must come before saveFavorites, which emits changed(). With only the
                           // favourite renamed, ordered() would find no note for it and show the
                           // note under its old name among the others.
                           followMove(name, free);
                           NoteFavorites renamed = m_favorites;
                           renamed.rename(name, free);
                           saveFavorites(renamed);
                       }
                       continueOn(reload(m_generation), this, [promise, free, result] {
                           promise->addResult(Renamed{free, result});
                           promise->finish();
                       });
                   });
    });
    return promise->future();
}

QFuture<QString> NotesLibrary::freeName(const QString& wanted, const std::optional<QString>& own) {
    if (!m_folder)
        return ready(wanted);
    const QString folder = *m_folder;
    return QtConcurrent::run([folder, wanted, own] {
        return FileNames::unique(wanted, [&](const QString& candidate) {
            // A note does not block its own name: changing "note.md" to "Note.md" would otherwise
            // find the file itself where letter case is ignored, and pick another name.
            if (own && candidate.toLower() == own->toLower())
                return false;
            return exists(joined(folder, candidate));
        });
    });
}

// Writes the file but does not add it to m_notes; the note appears with the next listing. A given
// folder takes precedence over the shown one.
QFuture<NotesLibrary::Creation> NotesLibrary::createFile(const QString& text, const QDateTime& created,
                                                         const std::optional<QString>& folder) {
    const std::optional<QString> target = folder ? folder : m_folder;
    if (!target)
        return ready(Creation(std::unexpected(NoteFileError::unwritable(unavailableText()))));
    const auto held = leases({*target});
    const QString base = NoteText::newNoteName(created, QTimeZone::systemTimeZone());
    return QtConcurrent::run([text, base, target = *target, held]() -> Creation {
        return NoteFile::createUnique(text, base, target, NoteEncoding::utf8(), LineBreaks::lf());
    });
}

void NotesLibrary::followMove(const QString& from, const QString& to) {
    for (NoteSummary& note : m_notes) {
        if (note.fileName() == from) {
            // Swaps the name at the end of the path: for "/n/a.md" renamed from "a.md" to "b.md",
            // the first 7 - 4 = 3 characters "/n/" stay and "b.md" follows.
            note.path = note.path.left(note.path.size() - from.size()) + to;
            m_orderedCache.reset();
            return;
        }
    }
}

// Memory and views change at once and the file follows later. The raised revision keeps a listing
// already under way from bringing the old favourites back. Without a folder the change stays in
// memory.
void NotesLibrary::saveFavorites(const NoteFavorites& favorites) {
    setFavorites(favorites);
    ++m_favoritesRevision;
    emit changed();
    if (!m_folder)
        return;
    // Folder and bytes are fixed now, so a write still waiting when another folder is opened goes
    // to the folder it was meant for.
    const QString folder = *m_folder;
    const QByteArray bytes = favorites.data();
    const bool remove = favorites.isEmpty();
    // Bytes that could not be made never replace the file and the keys it holds.
    if (bytes.isEmpty() && !remove)
        return;
    ++m_favoriteWritesPending;
    // One writer thread keeps the writes in the order asked, and finishes them without the library.
    const QFuture<void> written =
        m_favoritesWriter->run([folder, bytes, remove] { writeFavorites(folder, bytes, remove); });
    // Both counters change in one step, so applyListing sees a write either as pending or as done,
    // never as neither.
    await(written, this, [this] {
        --m_favoriteWritesPending;
        ++m_favoriteWritesDone;
    });
}

// An empty job queued behind the earlier writes on the same thread: when it has run, they have
// been carried out, though not necessarily with success.
QFuture<void> NotesLibrary::favoritesWritten() {
    return m_favoritesWriter->run([] {});
}

void NotesLibrary::toggleFavorite(const QString& name) {
    NoteFavorites toggled = m_favorites;
    toggled.toggle(name);
    saveFavorites(toggled);
}

void NotesLibrary::orderFavorites(const QStringList& names) {
    NoteFavorites ordered = m_favorites;
    ordered.order(names);
    saveFavorites(ordered);
}

// Changes with the language or with the text's version, for example from "en/2" to "de/2" or
// "en/3", and either makes the stored mark differ.
QString NotesLibrary::sampleMark() const {
    return m_languages->current() + QLatin1Char('/') + QString::number(WelcomeNote::version);
}

QFuture<void> NotesLibrary::createSampleIfNeeded(const QString& folder) {
    if (m_settings.value(Setting::notesSampleCreated()))
        return ready(0).then([](int) {});
    // Set before the file is written, so the sample is tried once only: one that the user deletes
    // does not come back.
    m_settings.set(Setting::notesSampleCreated(), true);
    m_settings.set(Setting::notesSampleWritten(), sampleMark());
    // The texts are fetched here, and the other thread gets plain strings and does not use
    // m_languages.
    const QString code = m_languages->current();
    const QString title = WelcomeNote::title(*m_languages, code);
    const QString text = WelcomeNote::text(*m_languages, code);
    const QString target = joined(folder, NoteText::fileName(title, QStringLiteral("md")));
    // An existing file of that name stays as it is; no other name is tried.
    return QtConcurrent::run(
        [text, target] { (void)NoteFile::create(text, target, NoteEncoding::utf8(), LineBreaks::lf()); });
}

QFuture<bool> NotesLibrary::rewriteSampleIfNeeded(const QString& folder) {
    if (!m_settings.value(Setting::notesSampleCreated()))
        return ready(false);
    const QString mark = sampleMark();
    if (m_settings.value(Setting::notesSampleWritten()) == mark)
        return ready(false);
    // Stored before the attempt, so a sample that cannot be replaced is not tried again at each
    // load but only after the next change of language or version.
    m_settings.set(Setting::notesSampleWritten(), mark);
    const QString code = m_languages->current();
    const WelcomeNote::Version wanted{WelcomeNote::title(*m_languages, code),
                                      WelcomeNote::text(*m_languages, code)};
    const QString target = joined(folder, NoteText::fileName(wanted.title, QStringLiteral("md")));
    // Each known version other than the wanted one, with the path it would have in this folder.
    // Only a file that still holds such a text may be replaced.
    QList<QPair<QString, QString>> candidates;
    for (const WelcomeNote::Version& version : WelcomeNote::versions(*m_languages))
        if (version != wanted)
            candidates.append(
                {joined(folder, NoteText::fileName(version.title, QStringLiteral("md"))), version.text});
    const std::shared_ptr<Trash> trash = m_trash;

    auto replaced = QtConcurrent::run([candidates, wanted, target, trash]() -> std::optional<QString> {
        for (const auto& [path, text] : candidates) {
            const auto onDisk = smallText(path);
            // A sample the user has edited is left alone. Blank space at the ends is ignored, so a
            // final line break alone does not count as an edit.
            if (!onDisk || onDisk->trimmed() != text.trimmed())
                continue;
            // Both versions have the same file name, so the note is overwritten in place and there
            // is no old file to move away.
            if (path == target) {
                if (!NoteFile::write(wanted.text, target, NoteEncoding::utf8(), LineBreaks::lf()))
                    return std::nullopt;
                return smallText(target) == wanted.text ? std::optional<QString>(target) : std::nullopt;
            }
            // Another file already has the new name: neither it nor the old sample is touched.
            if (exists(target) ||
                !NoteFile::create(wanted.text, target, NoteEncoding::utf8(), LineBreaks::lf()))
                return std::nullopt;
            // The old note goes to the trash only after the new one has been read back and
            // matches, so a failed write never costs the existing copy.
            if (smallText(target) != wanted.text)
                return std::nullopt;
            (void)trash->moveToTrash(path);
            return path;
        }
        return std::nullopt;
    });
    return continueOn(replaced, this, [this, target](const std::optional<QString>& old) {
        if (!old)
            return false;
        // Under a new name the sample keeps its place among the favourites. An in-place rewrite
        // returns the target itself and needs no change there.
        if (*old != target && m_favorites.contains(fileNameOf(*old))) {
            NoteFavorites moved = m_favorites;
            moved.rename(fileNameOf(*old), fileNameOf(target));
            saveFavorites(moved);
        }
        // Tells showFolder to list the folder once more, as the listing it has was made before the
        // rewrite.
        return true;
    });
}

} // namespace brindlet
