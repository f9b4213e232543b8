/*
 * Keeps two stacks of file changes and a queue of questions about taken names. Undo and redo take
 * the newest record off one stack, and the record the column hands back goes on the other. A
 * question travels with a promise whose future the asker holds: it waits in the queue, becomes the
 * pending one when the surface shows it, and is settled by a choice, by the column leaving its
 * window or by destruction. Off screen it is settled as skipped without being shown.
 */
#include "app/Files/FilesChangeHistory.h"

#include "app/Files/FilesColumnSurface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <utility>

namespace brindlet {

namespace {

void answer(QPromise<ConflictAnswer>& promise, ConflictAnswer value) {
    promise.addResult(value);
    promise.finish();
}

} // namespace

FilesChangeHistory::FilesChangeHistory(Column& column, QObject* parent) : QObject(parent), m_column(column) {}

FilesChangeHistory::~FilesChangeHistory() {
    if (m_pendingConflict) {
        answer(*m_pendingConflict->answer, {ConflictChoice::stop, false});
        m_pendingConflict.reset();
        emit questionEnded();
    }
    // The queue is emptied before the first answer goes out, so code run by an answer finds no
    // question left in it.
    for (Question& question : std::exchange(m_waitingConflicts, {}))
        answer(*question.answer, {ConflictChoice::stop, false});
}

// ---- Undo and redo

void FilesChangeHistory::record(const Record& record) {
    if (record.changes.isEmpty())
        return;
    if (m_undoStack.size() >= undoLimit)
        m_undoStack.removeFirst();
    m_undoStack.append(record);
    m_redoStack.clear();
}

bool FilesChangeHistory::undo() {
    if (m_undoStack.isEmpty() || m_column.busy())
        return false;
    QPointer<FilesChangeHistory> self(this);
    // The record leaves this stack at once, but its counterpart reaches the other only when the
    // column calls back. The history may be gone by then, hence the guarded pointer.
    m_column.revert(m_undoStack.takeLast(), [self](const Record& done) {
        if (self)
            self->m_redoStack.append(done);
    });
    return true;
}

bool FilesChangeHistory::redo() {
    if (m_redoStack.isEmpty() || m_column.busy())
        return false;
    QPointer<FilesChangeHistory> self(this);
    // A redo record holds what the undo changed, so reverting it brings the change back. The
    // result is appended directly, because record() would clear the remaining redo records.
    m_column.revert(m_redoStack.takeLast(), [self](const Record& done) {
        if (self)
            self->m_undoStack.append(done);
    });
    return true;
}

// ---- Taken names

FileWorker::Resolver FilesChangeHistory::conflictResolver() {
    QPointer<FilesChangeHistory> self(this);
    return [self](const NameConflict& conflict) {
        if (!self)
            return QtFuture::makeReadyFuture(ConflictAnswer{ConflictChoice::stop, false});
        return self->askAboutConflict(conflict);
    };
}

QFuture<ConflictAnswer> FilesChangeHistory::askAboutConflict(const NameConflict& conflict) {
    auto promise = std::make_shared<QPromise<ConflictAnswer>>();
    promise->start();
    m_waitingConflicts.append({conflict, promise});
    askNextConflict();
    return promise->future();
}

// One question at a time, in the order they came. Off screen nobody could answer: the item is
// left out, and the operation's errors name it.
void FilesChangeHistory::askNextConflict() {
    // A shown question sets m_pendingConflict and ends the loop; only skipped ones let it go on.
    // Three questions waiting off screen give three messages and three skip answers in one call.
    while (!m_pendingConflict && !m_waitingConflicts.isEmpty()) {
        Question question = m_waitingConflicts.takeFirst();
        FilesColumnSurface* surface = m_column.surface();
        if (!surface || !surface->isOnScreen()) {
            m_skippedConflicts.append(
                //: Files: an item was left out because its name is taken and the column was not shown;
                //: the first value is the item’s name, the second the folder’s
                QCoreApplication::translate("brindlet::FilesController",
                                            "“%1” was skipped: an item with that name is already in “%2”.")
                    .arg(question.conflict.name, QFileInfo(question.conflict.destinationFolder).fileName()));
            answer(*question.answer, {ConflictChoice::skip, false});
            continue;
        }
        emit questionBegan();
        m_pendingConflict = std::move(question);
        QPointer<FilesChangeHistory> self(this);
        surface->showConflict(m_pendingConflict->conflict, [self](ConflictChoice choice, bool applyToAll) {
            if (self)
                self->answerConflict(choice, applyToAll);
        });
    }
}

void FilesChangeHistory::answerConflict(ConflictChoice choice, bool applyToAll) {
    if (FilesColumnSurface* surface = m_column.surface())
        surface->hideConflict();
    if (!m_pendingConflict)
        return;
    // Taken out of the member before anyone is told, so handlers of the signal and of the answer
    // see no open question.
    const Question question = *std::exchange(m_pendingConflict, std::nullopt);
    emit questionEnded();
    answer(*question.answer, {choice, applyToAll});
    askNextConflict();
}

void FilesChangeHistory::columnLeftWindow() {
    if (m_pendingConflict)
        answerConflict(ConflictChoice::stop, false);
}

} // namespace brindlet
