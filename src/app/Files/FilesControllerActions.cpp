// The files controller's file actions beyond open, new folder and rename: the Trash, compress,
// transfers, the clipboard and the reveal; then undo and redo, run back through the worker.

#include "app/Environment/ClipboardWriter.h"
#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesController.h"
#include "app/Files/QuickPreview.h"
#include "app/Look/Theme.h"
#include "core/Continuation.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>
#include <utility>

namespace brindlet {

namespace {

QStringList pathsOf(const QList<FileItem>& items) {
    QStringList paths;
    for (const FileItem& item : items)
        paths.append(item.path);
    return paths;
}

} // namespace

// Uses the display name for exactly one item and the count otherwise, so first() is never called
// on an empty list. Three items turn “Moving %1 items to the Trash…” into “Moving 3 items to the
// Trash…”.
QString FilesController::countedStatus(const QList<FileItem>& items, const QString& one,
                                       const QString& several) const {
    return items.size() == 1 ? one.arg(items.first().displayName) : several.arg(items.size());
}

void FilesController::showInFileManager(const QStringList& paths) {
    usage(QStringLiteral("files.showInFinder"));
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    if (m_services.reveal)
        m_services.reveal(urls);
}

void FilesController::moveToTrash(const QList<FileItem>& items) {
    if (items.isEmpty())
        return;
    // The operation captures plain paths, not the controller, so the worker can carry it out even
    // if the column goes away meanwhile.
    run(QStringLiteral("Move to Trash"),
        countedStatus(items, tr("Moving “%1” to the Trash…"), tr("Moving %1 items to the Trash…")),
        [paths = pathsOf(items)](FileWorker& worker) { return worker.moveToTrash(paths); });
}

void FilesController::compress(const QList<FileItem>& items) {
    const auto folder = currentFolder();
    if (items.isEmpty() || !folder)
        return;
    QPointer<FilesController> self(this);
    run(
        QStringLiteral("Compress"),
        countedStatus(items, tr("Compressing “%1”…"), tr("Compressing %1 items…")),
        [paths = pathsOf(items), folder = *folder](FileWorker& worker) {
            // The worker answers with a Made here, and only the result inside it is passed on,
            // which is what the completion callback below takes.
            return worker.compress(paths, folder).then([](const FileWorker::Made& made) {
                return made.result;
            });
        },
        [self](const FileWorker::Result& result) {
            // The controller may be gone when the worker answers, hence the QPointer. The new
            // archive is selected only if the first change is a creation; a run without changes
            // leaves the selection alone.
            if (self && !result.changes.isEmpty() && result.changes.first().kind == FileChange::Kind::created)
                self->select({result.changes.first().path});
        });
}

void FilesController::transfer(const QStringList& paths, const QString& folder, TransferKind kind,
                               const Leases& retaining) {
    if (paths.isEmpty())
        return;
    const bool copy = kind == TransferKind::copy;
    const QString name = QFileInfo(paths.first()).fileName();
    QString status;
    if (paths.size() == 1)
        status = copy ? tr("Copying “%1”…").arg(name) : tr("Moving “%1”…").arg(name);
    else
        status = copy ? tr("Copying %1 items…").arg(paths.size()) : tr("Moving %1 items…").arg(paths.size());
    QPointer<FilesController> self(this);
    run(
        copy ? QStringLiteral("Copy") : QStringLiteral("Move"), status,
        [paths, folder, kind, resolve = conflictResolver()](FileWorker& worker) {
            return worker.transfer(paths, folder, kind, false, resolve);
        },
        [self, folder](const FileWorker::Result& result) {
            // The user may have moved to another folder while the files were transferred. The
            // selection is then left as it is, since the placed items are not in the folder now
            // shown.
            if (!self || self->currentFolder() != folder)
                return;
            QSet<QString> placed;
            for (const FileChange& change : result.changes) {
                // A copy reports its new file in path, while a move keeps the new place in other.
                // Selecting path for a move would name the place the item has just left.
                if (change.kind == FileChange::Kind::created)
                    placed.insert(change.path);
                else if (change.kind == FileChange::Kind::moved)
                    placed.insert(change.other);
            }
            if (!placed.isEmpty())
                self->select(placed);
        },
        retaining);
}

void FilesController::copyToPasteboard(const QList<FileItem>& items) {
    if (!items.isEmpty() && m_services.clipboard)
        m_services.clipboard->copyFiles(pathsOf(items));
}

void FilesController::pasteFiles() {
    const auto folder = currentFolder();
    if (!folder || !m_services.clipboard)
        return;
    const Leases leases = m_services.leases ? m_services.leases(QStringList{*folder}) : Leases{};
    // The column counts as busy while the clipboard is read. The folder is captured now, so
    // navigating before the paths arrive does not change where they are pasted.
    ++m_busyCount;
    QPointer<FilesController> self(this);
    continueOn(m_services.clipboard->pastedFiles(), this,
               [self, folder = *folder, leases](const QStringList& paths) {
                   if (!self)
                       return;
                   // Lowered before transfer(), which returns at once when the clipboard held no
                   // files, so the count is balanced in that case too.
                   --self->m_busyCount;
                   self->transfer(paths, folder, TransferKind::copy, leases);
               });
}

void FilesController::shelfFolderForServices(std::function<void(const std::optional<QString>&)> done) {
    const QString shelf = QStringLiteral("shelf");
    if (selectedTabId() != shelf)
        selectTab(shelf);
    // With a known shelf path, done runs before this method returns; otherwise it is handed to
    // resolveShelf(). Callers must cope with both orders.
    if (const auto path = shelfPath()) {
        done(path);
        return;
    }
    m_listing->resolveShelf([done](const RootState& path) { done(path); });
}

void FilesController::toggleQuickPreview() {
    const QList<FileItem> selected = selectedItems();
    if (m_services.preview) {
        m_services.preview(pathsOf(selected));
        return;
    }
    QuickPreview::Owner owner;
    if (const auto* view = qobject_cast<const FilesColumnView*>(m_view.data())) {
        owner.itemView = view->itemViewInUse();
        if (!selected.isEmpty())
            owner.from = view->iconOnScreen(selected.first().path);
    }
    owner.reduceMotion = Theme::reduceMotion();
    owner.shownChanged = m_services.previewShown;
    QuickPreview::toggle(pathsOf(selected), owner);
}

// ---- Undo and redo

void FilesController::undo() {
    if (m_history->undo())
        usage(QStringLiteral("files.undo"));
}

void FilesController::redo() {
    if (m_history->redo())
        usage(QStringLiteral("files.redo"));
}

// Runs a record's changes backwards through the worker and passes what was really changed to then,
// under the same title, so the history can go the other way afterwards.
void FilesController::revert(const ChangeRecord& record, std::function<void(const ChangeRecord&)> then) {
    const Leases leases = m_services.leases ? m_services.leases(std::nullopt) : Leases{};
    ++m_busyCount;
    QPointer<FilesController> self(this);
    continueOn(m_services.worker->revert(record.changes), this,
               [self, leases, title = record.title, then](const FileWorker::Result& result) {
                   if (!self)
                       return;
                   --self->m_busyCount;
                   // Changes and errors are handled independently, because a revert can succeed in
                   // part: the changes made still reach then, and the errors are shown. The folder
                   // is read again in either case.
                   if (!result.changes.isEmpty())
                       then({title, result.changes});
                   if (!result.errors.isEmpty() && self->m_surface)
                       self->m_surface->showStatus(result.errors.join(u'\n'), true, false);
                   self->refresh();
               });
}

} // namespace brindlet
