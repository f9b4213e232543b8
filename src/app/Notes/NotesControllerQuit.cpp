// Saving at quit: checkpoints of every note still open or being left, then a real save.
#include "app/Environment/ServiceTrace.h"
#include "app/Notes/NoteFileError.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/OpenNote.h"
#include "app/System/QuitSaveErrors.h"
#include "core/Await.h"
#include "core/Continuation.h"

#include <QCoreApplication>
#include <QPointer>

namespace brindlet {

namespace {

// Saves notes at quit in two ways. checkpointForTermination() writes checkpoints for the open note
// and those in m_pendingNotes; flush() saves the open note to its file, waits for notes being
// left, and checkpoints what is still unsaved. Both put their work into a list of steps that
// runSteps() takes in order, collect failures in a shared list, and finish a promise with the
// combined result. A step has to call `next` once on every path, or the returned future never
// finishes.
SaveError saveError(const NoteFileError& error) {
    return SaveError{QStringLiteral("NoteFileError"), 0, error.description(), {}};
}

// Runs the steps one after another on the main thread; each calls its `next` when done.
using Step = std::function<void(std::function<void()> next)>;

// Each step receives a `next` that starts the following index. The shared pointer in it keeps the
// list alive between steps, and an empty list calls `done` at once.
void runSteps(std::shared_ptr<QList<Step>> steps, qsizetype at, std::function<void()> done) {
    if (at >= steps->size())
        return done();
    (*steps)[at]([steps, at, done] { runSteps(steps, at + 1, done); });
}

} // namespace

QFuture<SaveResult> NotesController::checkpointForTermination() {
    m_services.trace.note(QStringLiteral("notes.checkpoint"));
    // The method returns before the steps are through, so the errors and the promise are shared
    // with the callbacks and not kept on the stack.
    auto errors = std::make_shared<std::vector<SaveError>>();
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    auto steps = std::make_shared<QList<Step>>();
    QPointer<NotesController> self(this);
    const std::shared_ptr<OpenNote> open = m_openNote;
    // Goes on to `next` after a failure too, so one note that cannot be written does not keep the
    // others from their checkpoint.
    const auto checkpoint = [self, errors](const std::shared_ptr<OpenNote>& note, std::optional<QString> text,
                                           std::function<void()> next) {
        await<OpenNote::MaybePath>(note->checkpoint(text), self.data(),
                                   [errors, next](std::optional<OpenNote::MaybePath> written) {
                                       if (written && !*written)
                                           errors->push_back(saveError(written->error()));
                                       next();
                                   });
    };
    if (open) {
        steps->append([self, open, checkpoint](std::function<void()> next) {
            await<std::optional<QString>>(
                self->pageText(), self.data(),
                [open, checkpoint, next](std::optional<std::optional<QString>> page) {
                    // The page is the newest source, as it may hold typing the note has not
                    // received. If it gives no answer, the note's own text is used, so the
                    // checkpoint is still made.
                    const QString text = page && *page ? **page : open->currentText();
                    checkpoint(open, text, next);
                });
        });
    }
    // The editor's page belongs to the open note, so these are checkpointed without a text from
    // it.
    for (const std::shared_ptr<OpenNote>& note : m_pendingNotes)
        steps->append(
            [note, checkpoint](std::function<void()> next) { checkpoint(note, std::nullopt, next); });
    // Placed last, so the checkpoints do not wait for the clean-up.
    steps->append([self](std::function<void()> next) {
        await(self->m_library->recovery().retryCleanups(), self.data(), next);
    });
    // Runs after the last step, when nothing adds errors any more, so the list can be moved out.
    runSteps(steps, 0, [errors, promise] {
        promise->addResult(QuitSaveErrors::combine(std::move(*errors)));
        promise->finish();
    });
    return promise->future();
}

// Unlike the checkpoint above, this begins with a real save of the open note, and reports an error
// for it only if the text could not be kept in any other way either.
QFuture<SaveResult> NotesController::flush() {
    m_services.trace.note(QStringLiteral("notes.flush"));
    auto errors = std::make_shared<std::vector<SaveError>>();
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    auto steps = std::make_shared<QList<Step>>();
    QPointer<NotesController> self(this);
    const std::shared_ptr<OpenNote> open = m_openNote;
    if (open) {
        steps->append([self, open, errors](std::function<void()> next) {
            await(open->flush(), self.data(), [self, open, errors, next] {
                // Whether the save worked is read from the note itself. Text still unsaved goes to
                // keepUnsaved(), and success there counts as no error.
                if (!open->hasUnsavedText())
                    return next();
                continueOn(self->keepUnsaved(open, open->currentText(), false), self.data(),
                           [open, errors, next](bool kept) {
                               if (!kept)
                                   errors->push_back(
                                       saveError(NoteFileError::unwritable(open->saveFailure().value_or(
                                           //: Notes: the reason a note could not be read, when none is known
                                           QCoreApplication::translate("NotesController", "unknown")))));
                               next();
                           });
            });
        });
    }
    // Notes being left are given time to finish first. The step after this one then sees which of
    // them still have unsaved text.
    steps->append([self](std::function<void()> next) {
        if (!self->m_leaving.isValid() || self->m_leaving.isFinished())
            return next();
        await(self->m_leaving, self.data(), next);
    });
    steps->append([self, errors](std::function<void()> next) {
        // Built when the step runs and not with the outer list, because m_pendingNotes and the
        // state of its notes can change while the earlier steps wait.
        auto pending = std::make_shared<QList<Step>>();
        for (const std::shared_ptr<OpenNote>& note : self->m_pendingNotes) {
            // Discarded notes are not to be brought back, and saved ones need nothing more.
            if (note->isDiscarded() || !note->hasUnsavedText())
                continue;
            pending->append([self, note, errors](std::function<void()> done) {
                await<OpenNote::MaybePath>(note->checkpoint(), self.data(),
                                           [errors, done](std::optional<OpenNote::MaybePath> written) {
                                               if (written && !*written)
                                                   errors->push_back(saveError(written->error()));
                                               done();
                                           });
            });
        }
        // The inner list ends by calling the outer `next`. With nothing pending that happens
        // immediately.
        runSteps(pending, 0, next);
    });
    runSteps(steps, 0, [errors, promise] {
        promise->addResult(QuitSaveErrors::combine(std::move(*errors)));
        promise->finish();
    });
    return promise->future();
}

} // namespace brindlet
