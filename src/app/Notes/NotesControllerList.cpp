// The column follows the library: the open note restored at the first listing, its file followed,
// and the first note opened beside the list.
#include "app/Kit/FilesStateView.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NewNoteBar.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Continuation.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

// Brings the column in line with the library after each change. libraryChanged() forgets saves the
// listing has caught up with, restores the last open note once, compares the open note with its
// listed file, then rebuilds the list and may open a first note beside it. m_written bridges the
// time between a save and a listing that shows it.
void NotesController::libraryChanged() {
    const int shown = m_library->listingShown();
    // A listing begun before a save may hold the old text, so an entry stays until a later listing
    // is shown. With listing 5 shown, an entry noted at 4 is erased and one noted at 5 stays.
    for (auto it = m_written.begin(); it != m_written.end();)
        it = it->listing >= shown ? std::next(it) : m_written.erase(it);
    if (!m_restoredOpenNote && m_library->isLoaded() && !m_library->needsLoading()) {
        // Set before the name is looked up, so the restore is tried once, even if the setting is
        // empty or the note is gone.
        m_restoredOpenNote = true;
        const QString name = m_services.settings.value(Setting::notesOpenNote());
        if (!name.isEmpty() && m_library->note(name))
            open(name, false);
    }
    if (m_openNote && m_openNote->path()) {
        const QString path = *m_openNote->path();
        const QString name = QFileInfo(path).fileName();
        const std::optional<NoteSummary> listed = m_library->note(name);
        // The whole path is compared, as a file of the same name in another folder is a different
        // note.
        if (listed && listed->path == path) {
            m_openNote->fileChangedOnDisk(*listed);
        } else if (m_library->isLoaded() && !m_openNote->isMoving()) {
            std::weak_ptr<OpenNote> weak = m_openNote;
            QPointer<NotesController> self(this);
            // Missing from the listing does not prove the file is gone, so the library is asked.
            // The answer comes later, hence the checks are made again: the note may have been
            // closed or be moving by then.
            continueOn(m_library->holds(path), this, [self, weak](bool held) {
                const std::shared_ptr<OpenNote> note = weak.lock();
                if (!self || !note || note != self->m_openNote || note->isMoving() ||
                    self->m_library->needsLoading() || held)
                    return;
                // Unsaved typing is written out again rather than lost with the file. Only a note
                // whose text was fully saved is dropped.
                if (note->currentText() != note->savedText()) {
                    note->save();
                } else {
                    self->discardOpenNote();
                    self->hideStatus();
                }
            });
        }
    }
    rebuildList();
    openFirstBesideList();
}

// Gives the text last saved to this path as long as the shown listing may be older than that save,
// otherwise nothing. The comparison matches the one in libraryChanged().
std::optional<NoteFileContents> NotesController::writtenSinceListing(const QString& path) const {
    const auto found = m_written.constFind(path);
    if (found == m_written.constEnd() || found->listing < m_library->listingShown())
        return std::nullopt;
    return found->contents;
}

// Fills the editor half only when the list and a note fit side by side and nothing else claims the
// space. Favorites come before the other notes, and the focus stays where it is.
void NotesController::openFirstBesideList() {
    if (m_openNote || !m_library->isLoaded() || m_library->needsLoading() || isSearching() || showsWebApp() ||
        !m_services.settings.value(Setting::notesListBesideNote()) ||
        m_columnView->width() < NotesColumnView::splitWidth)
        return;
    const NotesLibrary::Ordered& ordered = m_library->ordered();
    if (!ordered.favorites.isEmpty())
        open(ordered.favorites.first().fileName(), false);
    else if (!ordered.others.isEmpty())
        open(ordered.others.first().fileName(), false);
}

// The note is saved but stays open behind the list; open() for the same name brings it back
// without reading the file. The flag is set ahead of layoutNow() and lasts until a note is shown
// or begun.
void NotesController::showList() {
    if (m_openNote)
        m_openNote->save();
    m_showsListAlone = true;
    m_columnView->layoutNow();
    headerChanged();
    if (m_columnView->window())
        listView().setFocus();
    rebuildList();
}

} // namespace brindlet
