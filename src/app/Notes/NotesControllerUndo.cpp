// Undo and redo of what the column did to note files (renames, deletions, imports).
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/OpenNote.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace brindlet {

// Puts a finished change on the undo stack. One that touched no file is dropped, as there would be
// nothing to undo.
void NotesController::record(ChangeRecord record) {
    if (record.changes.isEmpty())
        return;
    // Makes room for the new record, oldest first. With a full stack the count is undoDepth -
    // undoDepth + 1, so exactly one goes.
    if (m_undoStack.size() >= undoDepth)
        m_undoStack.remove(0, m_undoStack.size() - undoDepth + 1);
    m_undoStack.append(std::move(record));
    // After a new change, the undone ones no longer fit the state of the files.
    m_redoStack.clear();
}

// Takes the last record and reverts it. What the worker really did comes back as a new record for
// the redo stack. If nothing could be reverted, the record ends up on neither stack.
void NotesController::undo() {
    if (m_undoStack.isEmpty() || m_busyCount != 0)
        return;
    const ChangeRecord record = m_undoStack.takeLast();
    // Counted up here and down again in revert(), which keeps a second undo or redo out until the
    // files are done.
    ++m_busyCount;
    QPointer<NotesController> self(this);
    revert(record, [self](ChangeRecord done) {
        if (self)
            self->m_redoStack.append(std::move(done));
    });
}

void NotesController::redo() {
    if (m_redoStack.isEmpty() || m_busyCount != 0)
        return;
    const ChangeRecord record = m_redoStack.takeLast();
    ++m_busyCount;
    QPointer<NotesController> self(this);
    revert(record, [self](ChangeRecord done) {
        // Appended directly, because record() would clear the remaining redo steps.
        if (self)
            self->m_undoStack.append(std::move(done));
    });
}

// Works in three steps: flush the open note, let the worker move the files, then make the note
// follow its file. Both undo() and redo() use it, and they must have raised m_busyCount first.
void NotesController::revert(const ChangeRecord& record, std::function<void(ChangeRecord)> then) {
    const std::shared_ptr<OpenNote> note = m_session->note();
    QPointer<NotesController> self(this);
    const auto run = [self, record, note, then] {
        if (!self)
            return;
        // Only after the flush: its save had to reach the file where it still was.
        if (note)
            note->setMoving(true);
        continueOn(
            self->m_library->worker().revert(record.changes), self.data(),
            [self, record, note, then](const FileWorker::Result& result) {
                if (!self)
                    return;
                bool leftFolder = false;
                // The user may have opened another note in the meantime, and then the settings and
                // the session are not touched for the old one.
                if (note && note == self->m_session->note() && note->path()) {
                    // Cleaned paths compare equal despite different spelling, as with "/a//b.md"
                    // and "/a/b.md".
                    const QString was = QDir::cleanPath(*note->path());
                    const QString folder =
                        self->m_library->folder() ? QDir::cleanPath(*self->m_library->folder()) : QString();
                    for (const FileChange& change : result.changes) {
                        if (change.kind != FileChange::Kind::moved || QDir::cleanPath(change.path) != was)
                            continue;
                        // Followed only within the shown folder: typing never edits a trashed or outside
                        // file.
                        if (QDir::cleanPath(QFileInfo(change.other).absolutePath()) != folder) {
                            leftFolder = true;
                            break;
                        }
                        note->moved(change.other);
                        self->m_services.settings.set(Setting::notesOpenNote(),
                                                      QFileInfo(change.other).fileName());
                    }
                }
                if (note && leftFolder) {
                    // As a deletion does: the note's last text is in the file that went.
                    self->m_session->discard();
                    note->setMoving(false);
                } else if (note) {
                    note->setMoving(false);
                }
                --self->m_busyCount;
                // A partly failed run can bring both changes and errors. The changes made can
                // still be taken back, and the first error is shown.
                if (!result.changes.isEmpty())
                    then({record.title, result.changes});
                if (!result.errors.isEmpty())
                    self->showError(result.errors.first());
                self->m_library->reload(self->m_library->generation());
            });
    };
    if (note)
        await(note->flush(), this, run);
    else
        run();
}

} // namespace brindlet
