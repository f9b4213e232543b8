// Leaving a note without losing its text, and saving at quit: checkpoints of every note still
// open or being left, then a real save.
#include "app/Environment/ServiceTrace.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NoteSession.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/OpenNote.h"
#include "app/System/QuitSaveErrors.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Files/FileNames.h"
#include "core/Notes/NoteText.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

Q_LOGGING_CATEGORY(notesLog, "app")

namespace {

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

SaveError saveError(const NoteFileError& error) {
    return SaveError{QStringLiteral("NoteFileError"), 0, error.description(), {}};
}

// Runs the steps one after another on the main thread; each calls its `next` when done.
using Step = std::function<void(std::function<void()> next)>;

// Every step gets a `next` that starts the step after it, so two steps run as index 0, then 1, and
// at index 2 `done` is called. An empty list goes straight to `done`. The shared list is captured
// in each `next`, which keeps the steps alive across asynchronous waits. A step that never calls
// `next` stops the chain, so each branch of a step has to call it.
void runSteps(std::shared_ptr<QList<Step>> steps, qsizetype at, std::function<void()> done) {
    if (at >= steps->size())
        return done();
    (*steps)[at]([steps, at, done] { runSteps(steps, at + 1, done); });
}

} // namespace

// One future is enough to wait for: every leaving waits for the one before it, so once the latest
// has finished, the earlier ones have too. When no note was ever left, `m_leaving` is invalid, and
// a finished future stands in so that callers can wait without a check.
QFuture<void> NoteSession::leavingDone() const {
    return m_leaving.isValid() ? m_leaving : readyFuture<int>(0).then([](int) {});
}

// Turns the editor's callback into a future. The promise is shared because the callback has to own
// it after this method returns. A nullopt result means the page gave no text, which callers must
// tell apart from an empty note.
QFuture<std::optional<QString>> NoteSession::pageText(bool withKeysOnTheirWay) {
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    editor().pageTextNow(
        [promise](std::optional<QString> text) {
            promise->addResult(std::move(text));
            promise->finish();
        },
        withKeysOnTheirWay);
    return promise->future();
}

// The synchronous part takes the note out of `m_openNote`, snapshots its text and asks the page
// for a newer one; the rest runs later, queued behind earlier leavings. The caller may therefore
// open another note at once while this one is still being saved.
void NoteSession::leaveCurrentNote() {
    if (!m_openNote)
        return;
    // The exchange clears the member first, so a second call finds no open note and returns
    // instead of leaving the same note twice.
    const std::shared_ptr<OpenNote> note = std::exchange(m_openNote, nullptr);
    const std::optional<QString> path = note->path();
    m_services.trace.note(QStringLiteral("notes.leave ") +
                          (path ? QFileInfo(*path).fileName() : QStringLiteral("(new)")));
    // Keeps the note alive and within reach of flush() and checkpointForTermination() until its
    // text is stored.
    m_pendingNotes.insert(note.get(), note);
    const QString text = editor().text();
    note->left(text);
    // Asked for before returning, while the editor still shows this note. The text taken above
    // remains as the fallback if the page gives no answer.
    const QFuture<std::optional<QString>> page = pageText();
    const bool nameFromFirstLine = m_services.settings.value(Setting::notesNameFromFirstLine());
    const QFuture<void> previous = m_leaving;
    // A count rather than a flag, since the same path can be opened and left again before its
    // first leaving has ended.
    if (path)
        ++m_beingLeft[*path];
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_leaving = promise->future();
    QPointer<NoteSession> self(this);
    // Runs at the end of each leaving. The bookkeeping comes before finish(), so whoever waits for
    // the future finds it up to date, and the promise is finished even when the session is gone,
    // or waiters would hang.
    const auto end = [self, note, path, promise] {
        if (self) {
            if (path)
                self->doneLeaving(*path);
            // A note that still has unsaved text stays pending, so that saving at quit tries it
            // again.
            if (!note->hasUnsavedText())
                self->m_pendingNotes.remove(note.get());
        }
        promise->finish();
    };
    // Waiting for the previous leaving keeps saves, renames and trashing of successive notes in
    // the order in which they were left.
    whenDone(previous, [this, note, path, text, page, nameFromFirstLine, end] {
        await<std::optional<QString>>(
            page, this,
            [this, note, path, text, nameFromFirstLine, end](std::optional<std::optional<QString>> answer) {
                QString finalText = text;
                // The outer optional belongs to `await`, the inner one to the page; both must be
                // set. The note is then given the page's text before the flush, so that the flush
                // writes the newer version.
                if (answer && *answer) {
                    finalText = **answer;
                    note->left(finalText);
                }
                await(note->flush(), this, [this, note, path, finalText, nameFromFirstLine, end] {
                    finishLeaving(note, path, finalText, nameFromFirstLine, end);
                });
            });
    });
}

// Decides what becomes of the file once the flush has ended: unsaved text is rescued, a new note
// left blank is trashed, and a changed note may be renamed after its title. Each branch has to end
// in `done`, because the next leaving waits for it.
void NoteSession::finishLeaving(const std::shared_ptr<OpenNote>& note, const std::optional<QString>& path,
                                const QString& finalText, bool nameFromFirstLine,
                                std::function<void()> done) {
    if (note->hasUnsavedText()) {
        continueOn(keepUnsaved(note, finalText, true), this, [this, note, done](bool kept) {
            // If the rescue failed as well, the note stays in `m_pendingNotes`, which then holds
            // the text for another attempt at quit.
            if (kept)
                m_pendingNotes.remove(note.get());
            done();
        });
        return;
    }
    NotesLibrary& library = m_services.library;
    if (!note->path() || !library.folder())
        return done();
    const QString name = QFileInfo(*note->path()).fileName();
    // The folder changed while the note was left: nothing more is done to a note outside it.
    if (*note->path() != *library.folder() + QLatin1Char('/') + name)
        return done();
    // Both conditions matter: a note created in this visit and left as "  \n" is trashed, while an
    // older note that the user emptied keeps its file.
    if (note->createdThisVisit() && isBlank(finalText)) {
        continueOn(library.trash({name}), this, [done](const FileWorker::Result&) { done(); });
        return;
    }
    // A note that was only read keeps its name, even if that differs from its title.
    if (!nameFromFirstLine || !note->changedThisVisit())
        return done();
    // The rename keeps the extension; a name such as "README" has none and gets "md".
    QString extension = QFileInfo(name).suffix();
    if (extension.isEmpty())
        extension = QStringLiteral("md");
    const QString wanted = NoteText::fileName(NoteText::title(finalText), extension);
    // Names that differ only in case count as equal, so "plan.md" is not renamed to "Plan.md". A
    // title that makes no valid file name leaves the old name in place.
    if (wanted.toLower() == name.toLower() || FileNames::problem(wanted))
        return done();
    continueOn(library.rename(name, wanted), this, [this, path, done](const NotesLibrary::Renamed& renamed) {
        // The new name is noted only while someone waits for this path, under the path the note
        // had when it was left, since that is the one the waiter knows.
        if (renamed.result.errors.isEmpty() && path && m_waitingForLeaving.value(*path) > 0)
            m_renamedOnLeaving.insert(*path, renamed.name);
        done();
    });
}

// With two leavings of one path the count goes from 2 to 1 and is stored; the second brings it to
// 0 and the entry goes. A missing entry is read as 1 and so also ends in removal, which means no
// zero is ever stored.
void NoteSession::doneLeaving(const QString& path) {
    const int left = m_beingLeft.value(path, 1) - 1;
    if (left > 0)
        m_beingLeft.insert(path, left);
    else
        m_beingLeft.remove(path);
}

// Last resort when the notes folder does not take the text: rescue() puts it elsewhere. The future
// gives true only if a rescued file exists; with `tell` it is answered only after the user has
// closed the alert.
QFuture<bool> NoteSession::keepUnsaved(const std::shared_ptr<OpenNote>& note, const QString& text,
                                       bool tell) {
    // Used only in the alert. A note that never had a file gets a name made from its creation
    // time.
    const QString name = note->path() ? QFileInfo(*note->path()).fileName()
                                      : NoteText::newNoteName(note->created(), QTimeZone::systemTimeZone());
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QPointer<NoteSession> self(this);
    await<OpenNote::MaybePath>(
        note->rescue(text), this,
        [self, note, name, text, tell, promise](std::optional<OpenNote::MaybePath> result) {
            std::optional<QString> rescued;
            // Three layers are unwrapped: an answer arrived, the rescue succeeded, and it gave a
            // path. If one is missing, the text counts as not kept.
            if (result && *result && **result)
                rescued = ***result;
            qCCritical(notesLog, "A note could not be saved; its text %s",
                       rescued ? "is kept in Unsaved Notes" : "could not be kept either");
            const auto answer = [promise](bool kept) {
                promise->addResult(kept);
                promise->finish();
            };
            // The silent case must still answer, or the save that waits for this result would
            // never end.
            if (!tell || !self)
                return answer(bool(rescued));
            Alert alert;
            //: Notes: a note (its file name) could not be saved in the notes folder
            alert.message =
                QCoreApplication::translate("brindlet::NotesController", "“%1” could not be saved").arg(name);
            alert.buttons = {QCoreApplication::translate("brindlet::NotesController", "OK")};
            if (rescued)
                alert.buttons.append(
                    QCoreApplication::translate("brindlet::NotesController", "Show in File Manager"));
            QString informative;
            if (note->saveFailure())
                informative = *note->saveFailure() + QStringLiteral("\n\n");
            if (rescued) {
                //: Notes: where the text of a note that could not be saved was kept (a file name)
                informative += QCoreApplication::translate(
                                   "brindlet::NotesController",
                                   "So nothing is lost, its text is kept in Brindlet’s own folder as “%1”.")
                                   .arg(QFileInfo(*rescued).fileName());
            } else {
                // With no file anywhere, the clipboard is the only copy outside the app, so it is
                // filled before the alert says so.
                self->m_column.copyToPasteboard(text);
                informative += QCoreApplication::translate(
                    "brindlet::NotesController",
                    "Its text could not be kept anywhere else, so it is on the clipboard: paste it "
                    "somewhere safe.");
            }
            alert.informativeText = informative;
            const int response = self->m_column.runModal([&] { return self->m_services.dialogs.run(alert); });
            const std::optional<QString> shown = rescued;
            // The marker is written before the answer goes out, so that the notice at the next
            // start does not report this rescue again.
            await(self->markRescuesTold(), self.data(), [self, response, shown, answer] {
                if (self && response == Dialogs::secondButton && shown)
                    self->m_column.revealFile(*shown);
                answer(bool(shown));
            });
        });
    return promise->future();
}

// The folder path is worked out here and captured by value, so the worker thread never touches the
// session.
QFuture<void> NoteSession::markRescuesTold() {
    const QString folder = NoteRecoveryStore::folder(m_services.dataFolder);
    return QtConcurrent::run([folder] {
        QFile marker(folder + QStringLiteral("/.told"));
        // Without a rescue folder there is nothing to have told about, and it is not created just
        // for the marker.
        if (!QDir(folder).exists() || !marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        // The kernel's coarse clock may stamp the write before the moment rescues were dated
        // just now (from the precise clock): the marker takes the precise time too.
        marker.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        marker.close();
    });
}

// Checkpoints the open note first, then the notes still being left, and retries leftover cleanups
// last. The steps run one at a time and collect their errors, so one failing note does not keep
// the others from being written.
QFuture<SaveResult> NoteSession::checkpointForTermination() {
    m_services.trace.note(QStringLiteral("notes.checkpoint"));
    auto errors = std::make_shared<std::vector<SaveError>>();
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    auto steps = std::make_shared<QList<Step>>();
    QPointer<NoteSession> self(this);
    const std::shared_ptr<OpenNote> open = m_openNote;
    // Moves on after a failure too; the error is only collected for the combined result. A nullopt
    // text leaves the note to use what it holds itself.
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
                self->pageText(true), self.data(),
                [open, checkpoint, next](std::optional<std::optional<QString>> page) {
                    // A page that does not answer in time may still hold keys it has not reported.
                    const QString text = page && *page ? **page : open->typedText();
                    checkpoint(open, text, next);
                });
        });
    }
    // These notes are no longer in the editor, so the page is not asked about them. Each step
    // holds its own shared pointer, so a note removed from the pending ones meanwhile stays alive
    // until its turn.
    for (const std::shared_ptr<OpenNote>& note : m_pendingNotes)
        steps->append(
            [note, checkpoint](std::function<void()> next) { checkpoint(note, std::nullopt, next); });
    steps->append([self](std::function<void()> next) {
        await(self->m_services.library.recovery().retryCleanups(), self.data(), next);
    });
    runSteps(steps, 0, [errors, promise] {
        promise->addResult(QuitSaveErrors::combine(std::move(*errors)));
        promise->finish();
    });
    return promise->future();
}

// The real save, in three stages: flush the open note, wait for running leavings, then checkpoint
// whatever is still unsaved. Errors are gathered and combined at the end.
QFuture<SaveResult> NoteSession::flush() {
    m_services.trace.note(QStringLiteral("notes.flush"));
    auto errors = std::make_shared<std::vector<SaveError>>();
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    auto steps = std::make_shared<QList<Step>>();
    QPointer<NoteSession> self(this);
    const std::shared_ptr<OpenNote> open = m_openNote;
    if (open) {
        steps->append([self, open, errors](std::function<void()> next) {
            await(open->flush(), self.data(), [self, open, errors, next] {
                if (!open->hasUnsavedText())
                    return next();
                // Rescued without an alert. A rescued text counts as saved here, so an error is
                // reported only if the rescue failed too.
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
    steps->append([self](std::function<void()> next) {
        if (!self->m_leaving.isValid() || self->m_leaving.isFinished())
            return next();
        await(self->m_leaving, self.data(), next);
    });
    // The pending notes are listed only when this step runs, because the leavings awaited before
    // it remove those they saved. Building the list earlier would checkpoint notes that need
    // nothing more.
    steps->append([self, errors](std::function<void()> next) {
        auto pending = std::make_shared<QList<Step>>();
        for (const std::shared_ptr<OpenNote>& note : self->m_pendingNotes) {
            // A discarded note must not be written again, even if it still holds unsaved text.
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
        runSteps(pending, 0, next);
    });
    runSteps(steps, 0, [errors, promise] {
        promise->addResult(QuitSaveErrors::combine(std::move(*errors)));
        promise->finish();
    });
    return promise->future();
}

} // namespace brindlet
