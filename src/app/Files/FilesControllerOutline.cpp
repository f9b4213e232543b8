// The files controller's folders opened in place: the outline of the list view.

#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesController.h"
#include "core/Await.h"
#include "core/Files/FileSorting.h"

#include <QDir>
#include <QFileInfo>

namespace brindlet {

namespace {

// The slash keeps siblings with a common prefix apart: "/a/bc" is not under "/a/b", but "/a/b/c"
// is.
bool isAtOrUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

QString parentOf(const QString& path) {
    return QFileInfo(path).path();
}

} // namespace

bool FilesController::outlineApplies() const {
    return view(selectedTabId()).mode == FilesViewMode::list && !m_isSearching;
}

// Items that aren't folders are ignored. An opened folder is marked at once and listed later, so
// applyItems() runs first without its children and again when the listing arrives.
void FilesController::setOpenInPlace(const QList<FileItem>& items, bool open) {
    QList<FileItem> folders;
    for (const FileItem& item : items) {
        if (item.isFolder())
            folders.append(item);
    }
    if (!outlineApplies() || folders.isEmpty())
        return;
    QPointer<FilesController> self(this);
    for (const FileItem& folder : std::as_const(folders)) {
        const QString path = folder.path;
        if (!open) {
            closeInPlace(path);
            continue;
        }
        if (m_outline.expanded.contains(path))
            continue;
        // Must come before the listing is scheduled, since listInPlace() returns at once for a
        // folder that isn't marked as open.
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

// Runs after a folder is opened and again on each report from its watcher. The folder may be
// closed while the listing is under way, so the mark is checked both before and after the wait.
void FilesController::listInPlace(const QString& folder) {
    if (!m_outline.expanded.contains(folder))
        return;
    // If listings 1 and 2 overlap and 2 arrives first, 2 is recorded as applied and 1 is then
    // dropped, as 1 <= 2. Closing a folder does not reset the count.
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
                // Deselects direct children that are gone from the new listing. Selected paths
                // deeper down are left alone.
                m_selection.removeIf(
                    [&](const QString& path) { return parentOf(path) == folder && !present.contains(path); });
                applyItems();
                return;
            }
            // Reached with no result or with an error, hence the test before error(). Either way
            // the folder closes, but only an unreadable one shows a message.
            if (result && result->error().problem == FolderReader::Problem::unreadable && m_surface)
                m_surface->showStatus(result->error().text, true, false);
            closeInPlace(folder);
            applyItems();
        });
}

// Also forgets the open folders below this one, so they are closed when it is opened again. The
// rows don't change until the caller runs applyItems().
void FilesController::closeInPlace(const QString& path) {
    for (auto it = m_outline.expanded.begin(); it != m_outline.expanded.end();) {
        if (isAtOrUnder(*it, path)) {
            m_outline.listings.remove(*it);
            m_outline.watchers.erase(*it);
            it = m_outline.expanded.erase(it);
        } else {
            ++it;
        }
    }
    // Rows about to vanish can't stay selected, so the folder stands in for them: closing "/a"
    // with "/a/x" and "/b" selected leaves "/a" and "/b".
    const bool inside = std::ranges::any_of(
        m_selection, [&](const QString& selected) { return selected.startsWith(path + u'/'); });
    if (!inside)
        return;
    m_selection.removeIf([&](const QString& selected) { return isAtOrUnder(selected, path); });
    m_selection.insert(path);
}

// Returns whether the arrow did anything. Opening takes the selected folders still closed. Closing
// takes the open ones; if there are none, a single nested row passes the selection to its parent,
// so "/a/x" at depth 1 selects "/a".
bool FilesController::openOrCloseInPlace(bool open) {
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
        m_selection = {parentOf(selected.first().path)};
        if (m_surface)
            m_surface->setSelection(m_selection);
        return true;
    }
    return false;
}

int FilesController::depth(const QString& path) const {
    return m_outline.depths.value(path, 0);
}

// Flattens the tree depth first: "/a" open with "/a/x" inside, followed by "/b", gives "/a",
// "/a/x", "/b" and records depth 1 for "/a/x". Top rows keep the given order and have no entry,
// which depth() reads as 0. An open folder not yet listed adds just its own row.
QList<FileItem> FilesController::withOpenFolders(const QList<FileItem>& items, const FileSortOrder& order) {
    QList<FileItem> rows;
    QHash<QString, int> depths;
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

} // namespace brindlet
