// Opening a note: the newest request wins, and the note open before stays until the new text is in hand.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NoteFile.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

namespace {

// Opens notes by the quickest source that can be relied on: the editor itself, the last save, the
// listing, or the file. open() chooses; read() fetches the file on another thread, while
// checkDisk() looks there after remembered text was shown. Both paths call leaveCurrentNote() and
// then show(), which makes the OpenNote and fills the editor. Requests are numbered by
// m_openRequest, and a late answer with an older number is dropped.
void whenDone(const QFuture<void>& future, QObject* context, std::function<void()> done) {
    if (!future.isValid() || future.isFinished())
        done();
    else
        await(future, context, std::move(done));
}

} // namespace

// The order of the checks matters: the open note needs no file, a listed size can refuse before
// any work is done, and a note still being left has to be waited for before its text is taken from
// anywhere.
void NotesController::open(const QString& name, bool focusEditor) {
    if (openName() == name) {
        // Raised although nothing is read, to cancel an open still under way. If A is open, B was
        // requested as 7 and the user returns to A, the number becomes 8 and B's answer is
        // ignored.
        ++m_openRequest;
        m_showsListAlone = false;
        showEditor(focusEditor);
        return;
    }
    if (!m_library->folder())
        return;
    const QString path = *m_library->folder() + QLatin1Char('/') + name;
    const std::optional<NoteSummary> listed = m_library->note(name);
    if (listed && listed->size > largestOpened) {
        tooLargeToOpen(name, path, listed->size);
        return;
    }
    const int request = ++m_openRequest;
    usage(QStringLiteral("notes.open"));
    // The file may still be written or renamed while its note is being left, so reading now could
    // give old text or miss the file.
    if (m_beingLeft.contains(path)) {
        // Several requests can wait for the same path, and each needs the new name. The count
        // shows which one is last and may clear the entry.
        ++m_waitingForLeaving[path];
        whenDone(m_leaving, this, [this, name, path, request, focusEditor] {
            // Read before the clean-up below can remove it. With two waiting, the first lowers the
            // count to 1 and leaves the name for the second, which reaches 0 and removes both
            // entries.
            const QString renamed = m_renamedOnLeaving.value(path);
            if (--m_waitingForLeaving[path] <= 0) {
                m_waitingForLeaving.remove(path);
                m_renamedOnLeaving.remove(path);
            }
            // Comes after the counting, so that an outdated request still gives up its place.
            if (request != m_openRequest || !m_library->folder())
                return;
            const QString shownName = renamed.isEmpty() ? name : renamed;
            read(shownName, *m_library->folder() + QLatin1Char('/') + shownName, request, focusEditor);
        });
        return;
    }
    // The last save goes first, because the shown listing may have been read before it. The
    // listing's own text serves only up to completeListingText; larger notes are read from the
    // file.
    std::optional<NoteFileContents> contents = writtenSinceListing(path);
    if (!contents && listed && listed->size <= completeListingText)
        contents = NoteFileContents{listed->text, listed->encoding, listed->lineBreaks, listed->modified,
                                    listed->size};
    if (!contents) {
        read(name, path, request, focusEditor);
        return;
    }
    leaveCurrentNote();
    show(name, path, *contents, focusEditor);
    // Must follow show(), since it takes the new m_openNote as the note to update.
    checkDisk(path, *contents, request);
}

void NotesController::read(const QString& name, const QString& path, int request, bool focusEditor) {
    // Captured by the continuation below, so the leases last until the result has been handled.
    const auto leases = m_library->leases({path});
    // Copied out because the work runs on another thread, which must not reach into the
    // controller.
    const auto reader = m_services.readFile;
    QPointer<NotesController> self(this);
    continueOn(QtConcurrent::run([reader, path]() -> std::expected<NoteFileContents, NoteFileError> {
                   return reader ? reader(path, std::nullopt) : NoteFile::read(path);
               }),
               this,
               [self, leases, name, path, request,
                focusEditor](const std::expected<NoteFileContents, NoteFileError>& contents) {
                   if (!self || request != self->m_openRequest)
                       return;
                   if (!contents) {
                       //: Notes: a note (its file name) could not be opened
                       self->showError(tr("“%1” could not be read.").arg(name));
                       // The list already marks the note that was clicked; as the old one stays
                       // open, the choice goes back to it.
                       self->listView().select(self->openName());
                       return;
                   }
                   self->leaveCurrentNote();
                   self->show(name, path, *contents, focusEditor);
               });
}

// Shown text may come from a listing or an earlier save, so the file is compared afterwards
// without delaying the opening. The note is held weakly and may be closed before the answer.
void NotesController::checkDisk(const QString& path, const NoteFileContents& contents, int request) {
    const auto leases = m_library->leases({path});
    const auto reader = m_services.readFile;
    std::weak_ptr<OpenNote> shown = m_openNote;
    QPointer<NotesController> self(this);
    continueOn(QtConcurrent::run([reader, path, contents]() -> std::optional<NoteFileContents> {
                   const QFileInfo info(path);
                   if (!info.exists())
                       return std::nullopt;
                   const QDateTime modified = info.lastModified();
                   // Same time and same size count as unchanged, which spares reading the file. A
                   // missing or unreadable file also gives nothing and leaves the shown note as it
                   // is.
                   if (modified == contents.modified && info.size() == contents.size)
                       return std::nullopt;
                   auto read = reader ? reader(path, std::nullopt) : NoteFile::read(path);
                   return read ? std::optional<NoteFileContents>(*read) : std::nullopt;
               }),
               this, [self, shown, leases, path, request](const std::optional<NoteFileContents>& fresh) {
                   const std::shared_ptr<OpenNote> note = shown.lock();
                   if (!self || !note || note != self->m_openNote || request != self->m_openRequest || !fresh)
                       return;
                   note->fileChangedOnDisk(NoteSummary::of(path, *fresh));
               });
}

void NotesController::show(const QString& name, const QString& path, const NoteFileContents& contents,
                           bool focusEditor) {
    auto note = std::make_shared<OpenNote>(*m_library, m_services.clock, path, contents);
    // attach() comes before load(), so the editor's change handler finds this note open and does
    // not adopt the text as a new one.
    attach(note);
    const bool plain = m_services.settings.value(Setting::notesPlainMarkdown()) || note->isLarge();
    editor().load(contents.text, plain, std::nullopt);
    if (note->isLarge())
        editorView().showStatus(tr("This note is very large, so it shows as plain text."), false);
    else
        hideStatus();
    m_services.settings.set(Setting::notesOpenNote(), name);
    m_showsListAlone = false;
    showEditor(focusEditor);
    m_list->highlightSearch();
    listView().select(name);
}

// In editor mode there is no list beside the note, so the editor gets the focus even when the
// caller did not ask for it.
void NotesController::showEditor(bool focus) {
    m_columnView->layoutNow();
    headerChanged();
    if (focus || m_columnView->mode() == NotesColumnView::Mode::editor)
        editor().focus();
}

void NotesController::tooLargeToOpen(const QString& name, const QString& path, qint64 size) {
    Alert alert;
    //: Notes: a note (its file name) is too large for the editor
    alert.message = tr("“%1” is too large to open here").arg(name);
    const QLocale locale;
    //: Notes: the size of a note too large to open, and the largest the editor opens
    alert.informativeText = tr("It is %1; notes open here up to %2.")
                                .arg(locale.formattedDataSize(size), locale.formattedDataSize(largestOpened));
    alert.buttons = {tr("Open in Another App"), tr("Cancel")};
    // Done before the dialog appears, so the list marks the note that is really open and not the
    // refused one.
    listView().select(openName());
    const int answer = runModal([&] { return m_services.dialogs.run(alert); });
    if (answer == Dialogs::firstButton)
        outside(QUrl::fromLocalFile(path));
}

} // namespace brindlet
