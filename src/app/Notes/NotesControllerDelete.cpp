// Deleting a note: to the Trash after the user agreed; the open note only once its file surely
// holds what the page shows.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>

namespace brindlet {

// Moves a note to the Trash, asking first in confirmDelete(). A note that is not open goes
// straight to the `trash` step of deleteNote(). For the open note the editor is locked, the page
// text is read and flushed to the file, and the page is read a second time; only equal texts let
// `trash` run. Every refusal goes through `keep`, which reports why. While the controller lives,
// both ends lower m_busyCount again and call `release`, so a new exit has to pass through one of
// them.
void NotesController::confirmDelete(const QString& name) {
    const std::optional<NoteSummary> listed = m_library->note(name);
    Alert alert;
    //: Notes: asks before a note (its title) moves to the Trash
    alert.message = tr("Delete “%1”?").arg(listed ? listed->title : name);
    alert.informativeText = tr("The note moves to the Trash. You can undo this.");
    alert.buttons = {tr("Delete"), tr("Cancel")};
    if (runModal([&] { return m_services.dialogs.run(alert); }) == Dialogs::firstButton)
        deleteNote(name);
}

void NotesController::deleteNote(const QString& name) {
    const std::shared_ptr<OpenNote> victim = openName() == name ? m_session->note() : nullptr;
    // The row is noted before anything is removed, because the rebuilt list no longer has the
    // note. It stays empty when the list does not show the note, for then there is no neighbour to
    // choose.
    std::optional<qsizetype> position;
    const QList<NoteListEntry>& entries = listView().entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            position = i;
            break;
        }
    }
    ++m_busyCount;
    // The lambdas below are copied into several callbacks, so they share one flag. It starts false
    // when the note is not open, and then `release` leaves the editor alone.
    auto locked = std::make_shared<bool>(bool(victim));
    if (victim) {
        // Typing is stopped here so that the text cannot grow between the flush and the move to
        // the Trash.
        editor().lockInput();
        if (m_columnView->window())
            listView().setFocus();
    }
    QPointer<NotesController> self(this);
    const auto release = [self, locked] {
        // The exchange clears the flag as it reads it, so lockInput() is answered by one
        // unlockInput() even if `release` is called twice.
        if (self && std::exchange(*locked, false))
            self->editor().unlockInput();
    };
    // Takes the untranslated source text and translates it here with the name filled in. The focus
    // returns to the editor only if the note is still the open one, since another may have been
    // opened meanwhile.
    const auto keep = [self, victim, release, name](const char* text) {
        if (!self)
            return;
        --self->m_busyCount;
        self->showError(QCoreApplication::translate("NotesController", text).arg(name));
        release();
        if (victim && victim == self->m_session->note())
            self->editor().focus();
    };
    const auto trash = [self, victim, release, name, position] {
        if (!self)
            return;
        continueOn(self->m_library->trash({name}), self.data(),
                   [self, victim, release, name, position](const FileWorker::Result& result) {
                       if (!self)
                           return;
                       --self->m_busyCount;
                       // Recorded before the errors are looked at, so changes that come with a
                       // failed result are not lost.
                       self->record({QStringLiteral("Delete Note"), result.changes});
                       if (!result.errors.isEmpty()) {
                           self->showError(result.errors.first());
                           self->rebuildList();
                           release();
                           if (victim && victim == self->m_session->note())
                               self->editor().focus();
                           return;
                       }
                       // The open note is let go only after the Trash has taken its file, and
                       // before open() below, which would otherwise leave it like a note that
                       // still exists.
                       if (victim && victim == self->m_session->note())
                           self->m_session->discard();
                       self->rebuildList();
                       if (self->m_columnView->window())
                           self->listView().setFocus();
                       if (victim && position) {
                           // Picks the note that moved into the freed row, or the last one. With
                           // five notes, deleting row 2 gives min(2, 3) = 2, the follower;
                           // deleting row 4 gives min(4, 3) = 3. Deleting the only note gives -1,
                           // and nothing is selected.
                           const qsizetype i = std::min(*position, self->listView().entries().size() - 1);
                           if (i >= 0) {
                               const QString next = self->listView().entries()[i].name;
                               self->listView().select(next);
                               // Outside split mode the neighbour is only selected, so the user
                               // stays in the list.
                               if (self->m_columnView->mode() == NotesColumnView::Mode::split)
                                   self->open(next, false);
                           }
                       }
                       self->usage(QStringLiteral("notes.delete"));
                       release();
                   });
    };
    if (!victim)
        return trash();
    //: Notes: a note (its file name) was not deleted because the editor did not answer
    static const char* const noPageText = QT_TRANSLATE_NOOP(
        "NotesController",
        "“%1” is not moved to the Trash: its text could not be checked. Try again in a moment.");
    //: Notes: a note (its file name) was not deleted, so its unsaved typing is not lost
    static const char* const saveFailed = QT_TRANSLATE_NOOP(
        "NotesController", "“%1” is not moved to the Trash: its last changes could not be saved.");
    //: Notes: a note (its file name) was not deleted because it changed meanwhile
    static const char* const changed = QT_TRANSLATE_NOOP(
        "NotesController", "“%1” is not moved to the Trash: it changed while it was being deleted.");
    // pageText() answers for the session's current note, so that has to be the victim. The count
    // and the lock are already taken, which is why this leaves through `keep`.
    if (victim != m_session->note())
        return keep(noPageText);
    await<std::optional<QString>>(
        m_session->pageText(), this,
        [self, victim, keep, trash](std::optional<std::optional<QString>> first) {
            if (!self)
                return;
            if (!first || !*first)
                return keep(noPageText);
            const QString text = **first;
            continueOn(victim->flush(text), self.data(), [self, victim, keep, trash, text](bool saved) {
                if (!self)
                    return;
                if (!saved)
                    return keep(saveFailed);
                // Another note may have been opened during the flush; its page must not be
                // compared with the victim's text.
                if (victim != self->m_session->note())
                    return keep(changed);
                await<std::optional<QString>>(
                    self->m_session->pageText(), self.data(),
                    [keep, trash, text](std::optional<std::optional<QString>> second) {
                        // The file now holds `text`, so the page must still show exactly that. If
                        // "abc" was flushed and the page now says "abcd", the note is kept.
                        if (!second || !*second || **second != text)
                            return keep(changed);
                        trash();
                    });
            });
        });
}

} // namespace brindlet
