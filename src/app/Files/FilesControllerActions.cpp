// The files controller's file actions beyond open, new folder and rename: the Trash, compress,
// transfers, the clipboard and the reveal; then undo, redo and the questions about taken names.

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

void answer(QPromise<ConflictAnswer>& promise, ConflictAnswer value) {
    promise.addResult(value);
    promise.finish();
}

} // namespace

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
            return worker.compress(paths, folder).then([](const FileWorker::Made& made) {
                return made.result;
            });
        },
        [self](const FileWorker::Result& result) {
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
            if (!self || self->currentFolder() != folder)
                return;
            QSet<QString> placed;
            for (const FileChange& change : result.changes) {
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
    ++m_busyCount;
    QPointer<FilesController> self(this);
    continueOn(m_services.clipboard->pastedFiles(), this,
               [self, folder = *folder, leases](const QStringList& paths) {
                   if (!self)
                       return;
                   --self->m_busyCount;
                   self->transfer(paths, folder, TransferKind::copy, leases);
               });
}

void FilesController::shelfFolderForServices(std::function<void(const std::optional<QString>&)> done) {
    const QString shelf = QStringLiteral("shelf");
    if (selectedTabId() != shelf)
        selectTab(shelf);
    if (const auto path = shelfPath()) {
        done(path);
        return;
    }
    resolveShelf([done](const RootState& path) { done(path); });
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

void FilesController::record(const ChangeRecord& record) {
    if (record.changes.isEmpty())
        return;
    if (m_undoStack.size() >= undoLimit)
        m_undoStack.removeFirst();
    m_undoStack.append(record);
    m_redoStack.clear();
}

void FilesController::undo() {
    if (m_undoStack.isEmpty() || m_busyCount != 0)
        return;
    QPointer<FilesController> self(this);
    revert(m_undoStack.takeLast(), [self](const ChangeRecord& done) {
        if (self)
            self->m_redoStack.append(done);
    });
    usage(QStringLiteral("files.undo"));
}

void FilesController::redo() {
    if (m_redoStack.isEmpty() || m_busyCount != 0)
        return;
    QPointer<FilesController> self(this);
    revert(m_redoStack.takeLast(), [self](const ChangeRecord& done) {
        if (self)
            self->m_undoStack.append(done);
    });
    usage(QStringLiteral("files.redo"));
}

void FilesController::revert(const ChangeRecord& record, std::function<void(const ChangeRecord&)> then) {
    const Leases leases = m_services.leases ? m_services.leases(std::nullopt) : Leases{};
    ++m_busyCount;
    QPointer<FilesController> self(this);
    continueOn(m_services.worker->revert(record.changes), this,
               [self, leases, title = record.title, then](const FileWorker::Result& result) {
                   if (!self)
                       return;
                   --self->m_busyCount;
                   if (!result.changes.isEmpty())
                       then({title, result.changes});
                   if (!result.errors.isEmpty() && self->m_surface)
                       self->m_surface->showStatus(result.errors.join(u'\n'), true, false);
                   self->refresh();
               });
}

// ---- Taken names

FileWorker::Resolver FilesController::conflictResolver() {
    QPointer<FilesController> self(this);
    return [self](const NameConflict& conflict) {
        if (!self)
            return QtFuture::makeReadyFuture(ConflictAnswer{ConflictChoice::stop, false});
        return self->askAboutConflict(conflict);
    };
}

QFuture<ConflictAnswer> FilesController::askAboutConflict(const NameConflict& conflict) {
    auto promise = std::make_shared<QPromise<ConflictAnswer>>();
    promise->start();
    m_waitingConflicts.append({conflict, promise});
    askNextConflict();
    return promise->future();
}

// One question at a time, in the order they came. Off screen nobody could answer: the item is
// left out, and the operation's errors name it.
void FilesController::askNextConflict() {
    while (!m_pendingConflict && !m_waitingConflicts.isEmpty()) {
        Question question = m_waitingConflicts.takeFirst();
        if (!m_surface || !m_surface->isOnScreen()) {
            //: Files: an item was left out because its name is taken and the column was not shown;
            //: the first value is the item’s name, the second the folder’s
            m_skippedConflicts.append(
                tr("“%1” was skipped: an item with that name is already in “%2”.")
                    .arg(question.conflict.name, QFileInfo(question.conflict.destinationFolder).fileName()));
            answer(*question.answer, {ConflictChoice::skip, false});
            continue;
        }
        if (m_services.dialogBegan)
            m_services.dialogBegan();
        m_pendingConflict = std::move(question);
        QPointer<FilesController> self(this);
        m_surface->showConflict(m_pendingConflict->conflict, [self](ConflictChoice choice, bool applyToAll) {
            if (self)
                self->answerConflict(choice, applyToAll);
        });
    }
}

void FilesController::answerConflict(ConflictChoice choice, bool applyToAll) {
    if (m_surface)
        m_surface->hideConflict();
    if (!m_pendingConflict)
        return;
    const Question question = *std::exchange(m_pendingConflict, std::nullopt);
    if (m_services.dialogEnded)
        m_services.dialogEnded();
    answer(*question.answer, {choice, applyToAll});
    askNextConflict();
}

void FilesController::columnLeftWindow() {
    if (m_pendingConflict)
        answerConflict(ConflictChoice::stop, false);
}

} // namespace brindlet
