/*
 * Turns the folder shown in a column into the rows its surface draws. load() resolves the tab to a
 * root path, watches the folder and calls reload(), whose listing lands in m_items; applyItems()
 * filters and sorts that into m_visibleItems, and presentItems() adds the rows of folders opened
 * in place and hands the result to the surface. Changes reported by the watcher come in through
 * refresh(), which reads either a few entries or the whole folder again. Much of this ends
 * asynchronously, so generations, stamps and versions decide whether a result still counts when it
 * arrives; a new asynchronous step needs the same check.
 */
#include "app/Files/FilesListing.h"

#include "app/Files/FilesColumnSurface.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Files/FileSorting.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Storage/DataRoot.h"
#include "core/Text/SearchQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>

namespace brindlet {

// The texts keep the controller's translation context, where their translations are.

namespace {

// Tab id of the shelf, whose place is in its own setting; other tab ids are looked up among the
// folder tabs.
const QString shelfId = QStringLiteral("shelf");

// The slash is part of the test so that a sibling with a longer name does not count: "/a/bc" is
// not under "/a/b", while "/a/b/c" is.
bool isAtOrUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

// Works on the text of the path alone, so it also answers for a file that is already gone.
QString parentOf(const QString& path) {
    return QFileInfo(path).path();
}

} // namespace

FilesListing::FilesListing(Services services, Column& column, FilesSelection& selection, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_column(column), m_selection(selection) {}

FilesListing::~FilesListing() {
    stop();
}

// Raises the flag that a sort on the pool polls, so it can end early instead of finishing work
// nobody will show. The flag is shared with the task and stays valid even after this object is
// destroyed.
void FilesListing::stop() {
    if (m_sortingCancel)
        *m_sortingCancel = true;
    m_watcher.reset();
}

// Runs the work from the event loop after the present call has returned. This object is the
// timer's context, so work still queued when it is destroyed is dropped and may capture `this`.
void FilesListing::later(std::function<void()> work) {
    QTimer::singleShot(0, this, std::move(work));
}

// ---- Resolution

std::optional<FilesListing::RootState> FilesListing::knownRoot(const QString& tab) const {
    // Two levels of "none": an empty outer value means the tab has not been resolved yet, an empty
    // state inside means it was resolved and has no folder.
    if (const auto known = m_roots.constFind(tab); known != m_roots.constEnd())
        return *known;
    return std::nullopt;
}

void FilesListing::resolveLater(const QString& tab) {
    if (m_resolvingTabs.contains(tab))
        return;
    // Marked before the work is queued and cleared when the resolution reports back, so repeated
    // requests for one tab in between start a single resolution.
    m_resolvingTabs.insert(tab);
    later([this, tab] { resolveRoot(tab, [this, tab](RootState) { m_resolvingTabs.remove(tab); }); });
}

// Forgets the roots of tabs that are not in `tabs`, ends the access held for them, and returns
// their ids.
QStringList FilesListing::keepRoots(const QSet<QString>& tabs) {
    QStringList gone;
    // keys() is a copy, so removing from m_roots inside the loop does not disturb the iteration.
    for (const QString& id : m_roots.keys()) {
        if (tabs.contains(id))
            continue;
        if (m_services.stopAccess)
            m_services.stopAccess(id);
        m_roots.remove(id);
        gone.append(id);
    }
    return gone;
}

// Finds the shelf's folder: a referenced folder if the setting has one, else a folder made inside
// the data folder. The answer comes through `done`, with no path when the folder could not be made
// or resolved.
void FilesListing::resolveShelf(std::function<void(RootState)> done) {
    const FolderLocation location = m_services.settings->value(Setting::shelfLocation());
    const std::optional<QString> newId =
        location.reference ? std::optional(location.reference->id) : std::nullopt;
    // Access to the former folder ends only when the reference really changed; resolving the same
    // one again, as each load of the shelf does, leaves it alone.
    if (m_shelfReference && m_shelfReference != newId) {
        if (m_services.stopAccess)
            m_services.stopAccess(*m_shelfReference);
        m_shelfReference.reset();
    }
    if (!location.reference) {
        const QString folder =
            QDir(m_services.dataFolder).filePath(QString::fromLatin1(DataRoot::filesFolderName));
        continueOn(m_services.makeFolder(folder), this,
                   [folder, done](bool made) { done(made ? RootState(folder) : std::nullopt); });
        return;
    }
    m_shelfReference = location.reference->id;
    QPointer<FilesListing> self(this);
    continueOn(m_services.resolve(*location.reference), this,
               [self, done](const FolderAccess::Resolution& resolution) {
                   // A renewed reference replaces the stored one, so the next resolution starts
                   // from it.
                   if (self && resolution.renewed)
                       self->m_services.settings->set(Setting::shelfLocation(),
                                                      FolderLocation{resolution.renewed});
                   done(resolution.path);
               });
}

// Resolves a tab and records the outcome in m_roots before calling `done`, so the callback can
// already rely on knownRoot(). A failed resolution is recorded too, as a root without a path.
void FilesListing::resolveRoot(const QString& tab, std::function<void(RootState)> done) {
    if (tab == shelfId) {
        resolveShelf([this, done](RootState state) {
            m_roots.insert(shelfId, state);
            done(state);
        });
        return;
    }
    const auto references = m_services.settings->value(Setting::folderTabs());
    const auto at = std::ranges::find_if(references, [&](const FolderReference& r) { return r.id == tab; });
    // A tab no longer in the settings is answered at once, before this function returns, and
    // leaves no entry in m_roots.
    if (at == references.end()) {
        done(std::nullopt);
        return;
    }
    continueOn(m_services.resolve(*at), this, [this, tab, done](const FolderAccess::Resolution& resolution) {
        if (resolution.renewed) {
            // The list is read afresh because it may have changed while the resolution ran;
            // writing back the earlier copy would undo that change. If the tab was removed
            // meanwhile, no id matches and nothing is put back.
            auto list = m_services.settings->value(Setting::folderTabs());
            for (FolderReference& reference : list) {
                if (reference.id == resolution.renewed->id)
                    reference = *resolution.renewed;
            }
            m_services.settings->set(Setting::folderTabs(), list);
        }
        m_roots.insert(tab, resolution.path);
        done(resolution.path);
    });
}

// The path to name when the tab's folder cannot be found. It is empty for a shelf kept in the data
// folder and for a tab that is not in the settings; load() then has nothing to watch.
QString FilesListing::missingPath() const {
    const QString tab = m_column.shownTab();
    if (tab == shelfId) {
        const FolderLocation shelf = m_services.settings->value(Setting::shelfLocation());
        return shelf.reference ? shelf.reference->path : QString();
    }
    for (const FolderReference& reference : m_services.settings->value(Setting::folderTabs())) {
        if (reference.id == tab)
            return reference.path;
    }
    return {};
}

// ---- Loading and watching

void FilesListing::load() {
    // Callbacks of an earlier load compare their number with this one and leave the shown state
    // alone when it has moved on, for instance after a quick change of tabs.
    const int generation = ++m_loadGeneration;
    startOutline();
    // A remembered listing is shown at once, while the root is resolved and the folder read again.
    // If the new listing turns out equal, reload() leaves the rows as they are.
    if (const auto folder = m_column.shownFolder(); folder && m_recentListings.contains(*folder)) {
        m_items = m_recentListings.value(*folder);
        ++m_itemsVersion;
        keepSelection(m_items);
        applyItems();
    }
    resolveRoot(m_column.shownTab(), [this, generation](RootState root) {
        if (generation != m_loadGeneration)
            return;
        // The root may have moved since the path was chosen. The shown folder can change here,
        // which is why the outline is checked again and the folder is asked for only afterwards.
        if (root)
            m_column.keepPathInside(*root);
        startOutline();
        const auto folder = m_column.shownFolder();
        if (root && folder) {
            // The watch starts before the listing, so a change made while the folder is being read
            // still leads to a refresh.
            watch(*folder);
            reload(*folder, generation);
            return;
        }
        // A folder made again under the tab's path, or renamed into place, loads by itself.
        m_watcher.reset();
        if (const QString path = missingPath(); !path.isEmpty())
            watch(path);
        m_items.clear();
        ++m_itemsVersion;
        applyItems();
        if (m_column.surface()) {
            m_column.surface()->showMissing(missingPath());
            m_column.surface()->setPath({});
        }
    });
}

void FilesListing::startOutline() {
    // Another folder shown closes every folder opened in place; a reload of the same keeps them.
    if (m_outline.base != m_column.shownFolder()) {
        // Dropping `expanded` and the watchers also disarms in-place listings still under way:
        // listInPlace() ignores a result whose folder is no longer expanded.
        m_outline = {};
        m_outline.base = m_column.shownFolder();
    }
}

// Numbers the reads of a folder in the order they start; whole listings and patches share the
// count. If reads 1 and 2 run together and 2 ends first, isNewest() records 2 and later turns 1
// away, since 1 <= 2.
quint64 FilesListing::stampListing(const QString& folder) {
    return ++m_listingStamps[folder];
}

// Not a pure test: a true answer also records the stamp as applied. Call it once per result, and
// only when that result is really going to be used.
bool FilesListing::isNewest(const QString& folder, quint64 stamp) {
    // Stamps start at 1 and a folder without an entry yields 0, so the first result for a folder
    // passes.
    if (stamp <= m_appliedStamps.value(folder))
        return false;
    m_appliedStamps.insert(folder, stamp);
    return true;
}

// Reads the whole folder and applies the result if it is still wanted. `generation` is the load it
// belongs to; `finished` lets refresh() know that the next read may start.
void FilesListing::reload(const QString& folder, int generation, std::function<void()> finished) {
    // Not used in the callback, only captured by it, so that the leases live as long as the
    // callback does and cover the whole read.
    auto leases =
        m_services.leases ? m_services.leases(QStringList{folder}) : QList<std::shared_ptr<FolderLease>>{};
    // Taken before the read begins, so stamps follow the order of the starts, not that of the
    // ends.
    const quint64 stamp = stampListing(folder);
    // Room to grow is made where the listing was read, not on this thread.
    QFuture<FolderLister::Result> listing = m_services.list(folder).then([](FolderLister::Result read) {
        if (read)
            makeRoom(*read);
        return read;
    });
    // Through a watcher the listing owns, not then(this): Qt 6.4 posts a continuation to its
    // context from the pool thread, which can race the listing's end and hang or crash.
    await<FolderLister::Result>(
        std::move(listing), this,
        [this, folder, generation, stamp, leases, finished](std::optional<FolderLister::Result> listed) {
            if (!listed)
                return;
            const FolderLister::Result& result = *listed;
            // Runs on each return below, also for a stale or failed listing, and after the items
            // have been applied. Without it a stale result would leave m_refreshInFlight set and
            // later refreshes would only be marked as pending.
            const auto end = qScopeGuard([&] {
                if (finished)
                    finished();
            });
            // An older listing of the same folder that ends after a newer one was applied is stale.
            if (!isNewest(folder, stamp))
                return;
            if (result) {
                // Remembered before the generation is checked: a listing of a folder the user has
                // since left is still good for showing that folder quickly next time.
                remember(*result, folder);
                if (generation != m_loadGeneration)
                    return;
                // An unchanged listing causes no redraw. The folder is compared as well because
                // two folders can have equal items, such as none at all, and the second must still
                // be presented.
                if (*result == m_items && m_appliedFolder == folder)
                    return;
                m_items = *result;
                ++m_itemsVersion;
                keepSelection(m_items);
                applyItems();
                return;
            }
            if (generation != m_loadGeneration)
                return;
            // When the column could move away from the vanished folder, the load starts over for
            // the one now shown.
            if (m_column.leaveGoneFolder()) {
                if (result.error().problem == FolderReader::Problem::unreadable && m_column.surface())
                    m_column.surface()->showStatus(result.error().text, true, false);
                load();
                return;
            }
            // Nothing listed before stays drawn under the missing state, nor shows again from the
            // cache; whatever the folder holds when it is back is shown afresh.
            m_recentOrder.removeAll(folder);
            m_recentListings.remove(folder);
            m_items.clear();
            ++m_itemsVersion;
            applyItems();
            // After applyItems(), because presentItems() sets it again. With it cleared, a folder
            // that comes back empty is not taken for "unchanged" against the empty m_items, and
            // the missing state is replaced.
            m_appliedFolder.reset();
            if (!m_column.surface())
                return;
            m_column.surface()->showMissing(folder);
            if (result.error().problem == FolderReader::Problem::unreadable)
                m_column.surface()->showStatus(result.error().text, true, false);
        });
}

// Brings the shown folder up to date. `names` are the changed entries; an empty list means that
// anything may have changed and the whole folder is read.
void FilesListing::refresh(const QStringList& names) {
    const auto folder = m_column.shownFolder();
    if (!folder) {
        later([this] { load(); });
        return;
    }
    // One whole read at a time. Changes reported meanwhile collapse into a single further read,
    // and since their names are not kept, that one covers the whole folder.
    if (m_refreshInFlight) {
        m_refreshPending = true;
        return;
    }
    // Patching needs the folder's items to be on screen already, since it edits the present lists.
    // Too many names, or a folder not yet applied, take the whole read.
    if (!names.isEmpty() && names.size() <= largestPatch && m_appliedFolder == folder &&
        m_services.readItem) {
        patch(*folder, names);
        return;
    }
    m_refreshInFlight = true;
    // Taken now, not when the queued work runs: if another load begins in between, the result goes
    // to the cache but does not replace what is shown.
    const int generation = m_loadGeneration;
    later([this, folder = *folder, generation] {
        reload(folder, generation, [this] {
            m_refreshInFlight = false;
            if (m_refreshPending) {
                m_refreshPending = false;
                refresh();
            }
        });
    });
}

void FilesListing::patch(const QString& folder, const QStringList& names) {
    // A few changed names: read just those entries instead of the whole folder.
    const quint64 stamp = stampListing(folder);
    const int generation = m_loadGeneration;
    QList<QFuture<std::optional<FileItem>>> reads;
    QStringList paths;
    for (const QString& name : names) {
        paths.append(QDir(folder).filePath(name));
        reads.append(m_services.readItem(paths.last()));
    }
    // Waits for the reads together; the futures come back in the order they were given, so done[i]
    // belongs to paths[i], and result() does not block.
    continueOn(QtFuture::whenAll(reads.begin(), reads.end()), this,
               [this, folder, stamp, generation, paths](const QList<QFuture<std::optional<FileItem>>>& done) {
                   // The generation is tested first so that a dropped patch does not record its
                   // stamp, which would make an older whole listing that is still to come look
                   // stale.
                   if (generation != m_loadGeneration || !isNewest(folder, stamp))
                       return;
                   QList<std::pair<QString, std::optional<FileItem>>> entries;
                   for (qsizetype i = 0; i < paths.size(); ++i)
                       entries.append({paths[i], done[i].result()});
                   applyPatch(folder, entries);
               });
}

// Edits m_items, and where possible the visible rows and the surface, entry by entry. An entry
// without an item is a file that is gone; a changed file is taken out and put in again, as its
// place in the order may differ.
void FilesListing::applyPatch(const QString& folder,
                              const QList<std::pair<QString, std::optional<FileItem>>>& entries) {
    // The column has moved on while the entries were read, so they no longer fit the lists; the
    // folder now shown is refreshed instead.
    if (m_appliedFolder != folder || m_column.shownFolder() != folder) {
        refresh();
        return;
    }
    const FileSortOrder order = m_column.shownOrder();
    const SearchQuery query(m_column.filterText());
    // The rows shown change one by one only while they are the folder's own sorted items.
    const bool oneByOne = !m_sortPending && !outlineShown();
    ++m_itemsVersion;
    // Let go of the cached copies first, so the lists change in place instead of being copied.
    m_recentListings.remove(folder);
    m_sortedListings.removeIf([&](const SortedListing& entry) { return entry.folder == folder; });
    for (const auto& [path, item] : entries) {
        const auto listed = std::ranges::find_if(m_items, [&](const FileItem& i) { return i.path == path; });
        if (listed != m_items.end()) {
            if (item && *item == *listed)
                continue;
            // The rows shown are sorted: the listed item finds its row without a walk through them all.
            const auto [from, to] =
                oneByOne ? std::ranges::equal_range(m_visibleItems, *listed,
                                                    [&](const FileItem& a, const FileItem& b) {
                                                        return FileSorting::goesBefore(a, b, order);
                                                    })
                         : std::ranges::subrange(m_visibleItems.end(), m_visibleItems.end());
            // Different items can rank equal in the order, so the path picks the right one among
            // them.
            const auto found =
                std::ranges::find_if(from, to, [&](const FileItem& i) { return i.path == path; });
            // `to` may point at a real row that belongs to another item, so "not found" is turned
            // into end() before it is tested below. A listed item is not found when the filter
            // hides it.
            const auto shown = found != to ? found : m_visibleItems.end();
            // Only after the search above, which reads *listed; erasing invalidates that iterator.
            m_items.erase(listed);
            if (oneByOne && shown != m_visibleItems.end()) {
                // The row number is worked out before the erase, which invalidates `shown`. The
                // surface gets the same number, so its rows and m_visibleItems must stay in step.
                const qsizetype row = shown - m_visibleItems.begin();
                m_visibleItems.erase(shown);
                if (m_column.surface())
                    m_column.surface()->removeItem(row);
            }
        }
        if (!item || item->isHidden || !item->path.startsWith(folder))
            continue;
        m_items.append(*item);
        // An item the filter hides still belongs to m_items, so it appears once the search is
        // cleared.
        if (!oneByOne || !query.matches(item->displayName))
            continue;
        // The place after the last item that does not come later. With rows a and c, a new b that
        // sorts between them gets row 1, and c moves to row 2.
        const auto at =
            std::ranges::upper_bound(m_visibleItems, *item, [&](const FileItem& a, const FileItem& b) {
                return FileSorting::goesBefore(a, b, order);
            });
        const qsizetype row = at - m_visibleItems.begin();
        m_visibleItems.insert(row, *item);
        if (m_column.surface())
            m_column.surface()->insertItem(row, *item);
    }
    // Puts the patched listing back in the cache, from which the folder was removed above.
    remember(m_items, folder);
    keepSelection(m_items);
    if (!oneByOne) {
        // A sort of the older items is under way, or the outline is shown: present them anew.
        applyItems();
        return;
    }
    storeSorted(folder, order, m_visibleItems);
    if (m_column.surface()) {
        if (m_visibleItems.isEmpty())
            m_column.surface()->showEmpty(
                m_items.isEmpty()
                    ? QCoreApplication::translate("brindlet::FilesController", "Drop files here")
                    : QCoreApplication::translate("brindlet::FilesController", "No matches"),
                !m_items.isEmpty());
        else
            m_column.surface()->hideState();
    }
    emit presented();
}

// Keeps the latest listings of a few folders. m_recentOrder runs from oldest to newest; a folder
// listed again moves to the end, and the front goes when there are too many. A very large listing
// is not kept, and the folder's earlier one is dropped with it.
void FilesListing::remember(const QList<FileItem>& listing, const QString& folder) {
    m_recentOrder.removeAll(folder);
    if (listing.size() > largestRemembered) {
        m_recentListings.remove(folder);
        return;
    }
    m_recentListings.insert(folder, listing);
    m_recentOrder.append(folder);
    while (m_recentOrder.size() > recentFolders)
        m_recentListings.remove(m_recentOrder.takeFirst());
}

void FilesListing::watch(const QString& folder) {
    if (!m_services.watch)
        return;
    // The callback may be called after this object is gone, so it goes through a guarded pointer.
    QPointer<FilesListing> self(this);
    m_watcher = m_services.watch(folder, [self](const QStringList& names) {
        if (self)
            self->refresh(names);
    });
}

// Keeps one sorted result per folder. The current m_items and filter text are stored as its key,
// so `visible` must have been made from exactly these; callers with an older result must check
// first.
void FilesListing::storeSorted(const QString& folder, const FileSortOrder& order,
                               const QList<FileItem>& visible) {
    const qsizetype before = m_sortedListings.size();
    m_sortedListings.removeIf([&](const SortedListing& entry) { return entry.folder == folder; });
    // Full, and no entry of this folder made room: the append below is one too many and the oldest
    // entry leaves. When the folder's own entry was replaced, the count stays as it was.
    const bool full = before >= sortedCacheSize && m_sortedListings.size() == before;
    m_sortedListings.append({folder, m_items, order, m_column.filterText(), visible});
    if (full)
        m_sortedListings.removeFirst();
}

// Makes m_visibleItems from m_items with the present filter and order, then presents them: from
// the cache, on the pool for large folders, or right here. Call it after a change of the items,
// the order, the filter or the outline.
void FilesListing::applyItems() {
    // Overtakes a sort still running: the flag lets it stop early, and the number rejects its
    // result if it finished anyway.
    const int generation = ++m_sortingGeneration;
    if (m_sortingCancel)
        *m_sortingCancel = true;
    m_sortPending = false;
    const FilesView v = m_column.shownView();
    const FileSortOrder order = m_column.shownOrder();
    const std::optional<QString> folder = m_column.shownFolder();
    if (folder) {
        for (const SortedListing& entry : std::as_const(m_sortedListings)) {
            // All inputs of the sort must match. The items are compared too, so an entry made from
            // an older listing cannot bring back rows that have since changed.
            if (entry.folder == *folder && entry.order == order && entry.search == m_column.filterText() &&
                entry.items == m_items) {
                m_visibleItems = entry.visible;
                presentItems(v, order, folder);
                return;
            }
        }
    }
    if (m_items.size() > largestSortedHere) {
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        m_sortingCancel = cancel;
        const QString search = m_column.filterText();
        const quint64 version = m_itemsVersion;
        // Until the sort ends m_visibleItems still holds older rows, so applyPatch() must not edit
        // them one by one.
        m_sortPending = true;
        // The task takes its own copy of the items; the continuation keeps none. It runs from the
        // event loop, never at once, so a result overtaken by a later keystroke is never shown.
        using Sorted = std::optional<QList<FileItem>>;
        await<Sorted>(QtConcurrent::run([items = m_items, search, order, cancel] {
                          Sorted sorted = FileSorting::filteredAndSorted(items, SearchQuery(search), order,
                                                                         [cancel] { return bool(*cancel); });
                          if (sorted)
                              makeRoom(*sorted);
                          return sorted;
                      }),
                      this,
                      [this, generation, folder, version, order, search, v](std::optional<Sorted> result) {
                          // No list arrives when the sort was cancelled; the later applyItems()
                          // that cancelled it presents its own.
                          if (!result || !*result || generation != m_sortingGeneration)
                              return;
                          m_sortPending = false;
                          m_visibleItems = **result;
                          // storeSorted() takes its key from the present m_items and filter, not
                          // from those the task was given. If either has changed, the rows may be
                          // shown but must not be stored under that key.
                          if (folder && version == m_itemsVersion && search == m_column.filterText())
                              storeSorted(*folder, order, m_visibleItems);
                          presentItems(v, order, folder);
                      });
        return;
    }
    const SearchQuery query(m_column.filterText());
    QList<FileItem> kept;
    for (const FileItem& item : std::as_const(m_items)) {
        if (query.matches(item.displayName))
            kept.append(item);
    }
    m_visibleItems = FileSorting::sorted(kept, order);
    // Stored before presenting, because presentItems() may add the rows of open folders to
    // m_visibleItems, and the cache must hold the folder's own rows alone.
    if (folder)
        storeSorted(*folder, order, m_visibleItems);
    presentItems(v, order, folder);
}

// Hands m_visibleItems to the surface along with the selection, then settles the empty or missing
// state. It expects the folder's own rows: given rows that already include open folders, it would
// add their contents twice.
void FilesListing::presentItems(const FilesView& v, const FileSortOrder& order,
                                const std::optional<QString>& folder) {
    m_appliedFolder = folder;
    // Without the outline the depths go but `expanded` stays, so the folders are open again when
    // the outline returns for the same folder.
    if (outlineShown())
        m_visibleItems = withOpenFolders(m_visibleItems, order);
    else
        m_outline.depths.clear();
    if (m_column.surface()) {
        // Mode and focus are read before the new view is shown, as switching between list and
        // icons changes both; a focused view passes its focus on to the one that replaces it.
        const FilesViewMode oldMode = m_column.surface()->mode();
        const bool focused = m_column.surface()->itemViewHasFocus();
        if (v.mode == FilesViewMode::list)
            m_column.surface()->showList(m_visibleItems, m_selection.paths, order, m_outline.expanded,
                                         m_outline.depths);
        else
            m_column.surface()->showIcons(m_visibleItems, m_selection.paths, double(v.iconSize));
        if (oldMode != v.mode && focused)
            m_column.surface()->focusItemView();
        // A tab without a root shows the missing state, not the "Drop files here" text of an empty
        // folder.
        if (!root(m_column.shownTab())) {
            m_column.surface()->showMissing(missingPath());
            m_column.surface()->setPath(m_column.pathSegments());
            emit presented();
            return;
        }
        if (!m_visibleItems.isEmpty()) {
            m_column.surface()->hideState();
        } else if (!m_items.isEmpty()) {
            //: A search found nothing
            m_column.surface()->showEmpty(
                QCoreApplication::translate("brindlet::FilesController", "No matches"), true);
        } else {
            m_column.surface()->showEmpty(
                QCoreApplication::translate("brindlet::FilesController", "Drop files here"), false);
        }
        m_column.surface()->setPath(m_column.pathSegments());
    }
    emit presented();
}

// Drops selected paths that are no longer listed, counting rows of folders opened in place as
// listed. Awaited paths stay selected before they appear: with "new" awaited, a listing without it
// keeps it; the first listing that has it ends the wait, and from then on it is dropped like any
// other when it vanishes.
void FilesListing::keepSelection(const QList<FileItem>& listing) {
    if (m_selection.paths.isEmpty() && m_selection.awaited.isEmpty())
        return;
    QSet<QString> present;
    for (const FileItem& item : listing)
        present.insert(item.path);
    for (const QList<FileItem>& inPlace : std::as_const(m_outline.listings)) {
        for (const FileItem& item : inPlace)
            present.insert(item.path);
    }
    QSet<QString> kept;
    for (const QString& path : std::as_const(m_selection.paths)) {
        if (present.contains(path) || m_selection.awaited.contains(path))
            kept.insert(path);
    }
    m_selection.paths = kept;
    m_selection.awaited -= present;
}

// ---- Folders opened in place

bool FilesListing::outlineApplies() const {
    return m_column.shownView().mode == FilesViewMode::list && !m_column.searching();
}

// Opens or closes the folders among the items and presents the rows once at the end. A newly
// opened folder shows no contents until its listing arrives, which then presents the rows again.
void FilesListing::setOpenInPlace(const QList<FileItem>& items, bool open) {
    QList<FileItem> folders;
    for (const FileItem& item : items) {
        if (item.isFolder())
            folders.append(item);
    }
    if (!outlineApplies() || folders.isEmpty())
        return;
    QPointer<FilesListing> self(this);
    for (const FileItem& folder : std::as_const(folders)) {
        const QString path = folder.path;
        if (!open) {
            closeInPlace(path);
            continue;
        }
        if (m_outline.expanded.contains(path))
            continue;
        // Before the listing is queued, since listInPlace() does nothing for a folder that is not
        // in `expanded`.
        m_outline.expanded.insert(path);
        if (m_services.watch) {
            m_outline.watchers[path] = m_services.watch(path, [self, path](const QStringList&) {
                if (self)
                    self->listInPlace(path);
            });
        }
        later([this, path] { listInPlace(path); });
    }
    applyItems();
}

// Reads a folder opened in place, on opening and whenever its watcher reports a change. The folder
// may be closed while the read is queued or running, so `expanded` is checked at the start and
// again at the end.
void FilesListing::listInPlace(const QString& folder) {
    if (!m_outline.expanded.contains(folder))
        return;
    const quint64 stamp = ++m_inPlaceStamps[folder];
    await<FolderLister::Result>(
        m_services.list(folder), this, [this, folder, stamp](std::optional<FolderLister::Result> result) {
            if (!m_outline.expanded.contains(folder))
                return;
            // Listings of one folder may overlap: only one newer than the last applied counts.
            if (stamp <= m_inPlaceApplied.value(folder))
                return;
            m_inPlaceApplied.insert(folder, stamp);
            if (result && *result) {
                const QList<FileItem>& listing = **result;
                if (const auto known = m_outline.listings.constFind(folder);
                    known != m_outline.listings.constEnd() && *known == listing)
                    return;
                m_outline.listings.insert(folder, listing);
                QSet<QString> present;
                for (const FileItem& item : listing)
                    present.insert(item.path);
                // Deselects direct children that are gone. Paths deeper down are left, as they
                // belong to the listing of another open folder.
                m_selection.paths.removeIf(
                    [&](const QString& path) { return parentOf(path) == folder && !present.contains(path); });
                applyItems();
                return;
            }
            if (result && result->error().problem == FolderReader::Problem::unreadable && m_column.surface())
                m_column.surface()->showStatus(result->error().text, true, false);
            // A folder that can no longer be listed is closed rather than left open with old rows.
            closeInPlace(folder);
            applyItems();
        });
}

// Closes the folder and those open inside it, with their listings and watchers. It does not
// redraw; the caller calls applyItems() afterwards.
void FilesListing::closeInPlace(const QString& path) {
    for (auto it = m_outline.expanded.begin(); it != m_outline.expanded.end();) {
        if (isAtOrUnder(*it, path)) {
            m_outline.listings.remove(*it);
            m_outline.watchers.erase(*it);
            it = m_outline.expanded.erase(it);
        } else {
            ++it;
        }
    }
    const bool inside = std::ranges::any_of(
        m_selection.paths, [&](const QString& selected) { return selected.startsWith(path + u'/'); });
    if (!inside)
        return;
    // Selected rows about to disappear give way to the folder itself: closing "/a" with "/a/x" and
    // "/b" selected leaves "/a" and "/b".
    m_selection.paths.removeIf([&](const QString& selected) { return isAtOrUnder(selected, path); });
    m_selection.paths.insert(path);
}

// Opens or closes the selected folders and returns whether it did anything, so the caller can act
// otherwise on false. Closing with no open folder selected moves a single selected row inside an
// open folder up to that folder: "/d/a/x" at depth 1 gives "/d/a".
bool FilesListing::openOrCloseInPlace(bool open) {
    if (!outlineApplies())
        return false;
    const QList<FileItem> selected = selectedItems();
    QList<FileItem> chosen;
    if (open) {
        for (const FileItem& item : selected) {
            if (item.isFolder() && !m_outline.expanded.contains(item.path))
                chosen.append(item);
        }
        if (chosen.isEmpty())
            return false;
        setOpenInPlace(chosen, true);
        return true;
    }
    for (const FileItem& item : selected) {
        if (m_outline.expanded.contains(item.path))
            chosen.append(item);
    }
    if (!chosen.isEmpty()) {
        setOpenInPlace(chosen, false);
        return true;
    }
    if (selected.size() == 1 && depth(selected.first().path) > 0) {
        m_selection.paths = {parentOf(selected.first().path)};
        if (m_column.surface())
            m_column.surface()->setSelection(m_selection.paths);
        return true;
    }
    return false;
}

// Puts the sorted contents of each open folder right below its row, to any depth. With rows a and
// b, and a open with c inside, the result is a, c, b and the depths hold c = 1; rows at depth 0
// get no entry. An open folder whose listing has not arrived adds just its own row.
QList<FileItem> FilesListing::withOpenFolders(const QList<FileItem>& items, const FileSortOrder& order) {
    QList<FileItem> rows;
    QHash<QString, int> depths;
    // The lambda gets itself as an argument because it has no name of its own to call itself by.
    const auto add = [&](const auto& self, const QList<FileItem>& level, int depth) -> void {
        for (const FileItem& item : level) {
            rows.append(item);
            if (depth > 0)
                depths.insert(item.path, depth);
            if (!m_outline.expanded.contains(item.path))
                continue;
            if (const auto listing = m_outline.listings.constFind(item.path);
                listing != m_outline.listings.constEnd())
                self(self, FileSorting::sorted(*listing, order), depth + 1);
        }
    };
    add(add, items, 0);
    m_outline.depths = std::move(depths);
    return rows;
}

// Follows the order of the rows on screen, not that of the selection set. Selected paths without a
// visible row, such as awaited ones, are left out.
QList<FileItem> FilesListing::selectedItems() const {
    QList<FileItem> result;
    for (const FileItem& item : m_visibleItems) {
        if (m_selection.paths.contains(item.path))
            result.append(item);
    }
    return result;
}

} // namespace brindlet
