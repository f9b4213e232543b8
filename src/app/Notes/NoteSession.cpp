/*
 * Brings notes into the editor and follows their files while they are open. An opening takes a
 * number from m_openRequest and its text from the nearest source: the session's own recent write,
 * the listing, or a read on another thread. Answers that come later compare their number and drop
 * out when a newer request was made. attach ties a note to the editor and records its saves in
 * m_written. libraryChanged then uses each listing to restore the last note, pass on changes, or
 * start a wait when the open note's file is missing.
 */
#include "app/Notes/NoteSession.h"

#include "app/Kit/FilesStatusLine.h"

#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NoteFile.h"
#include "app/Notes/NotesColumnView.h"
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
#include <QLabel>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

// m_view is set from the moved-in m_services, so m_services has to stay declared before it in the
// class.
NoteSession::NoteSession(Column& column, Services services)
    : m_column(column), m_services(std::move(services)), m_view(&m_services.view) {}

NoteSession::~NoteSession() = default;

// `done` may run before this returns, so callers must have their own state in order first, as open
// does with its count of waiting openings.
void NoteSession::whenDone(const QFuture<void>& future, std::function<void()> done) {
    if (!future.isValid() || future.isFinished())
        done();
    else
        await(future, this, std::move(done));
}

// Does not check m_view, which turns null when the view is destroyed; call it only while the view
// exists.
NoteEditor& NoteSession::editor() const {
    return m_view->editorView().editor();
}

void NoteSession::columnClosing() {
    if (!m_openNote || !m_view)
        return;
    // The connections and the callback go first, so that nothing left() sets off comes back to a
    // closing column. The editor's text is read while the view still exists.
    m_openNote->disconnect(this);
    m_openNote->showDiskVersion = nullptr;
    m_openNote->left(editor().text());
}

std::optional<QString> NoteSession::openName() const {
    if (!m_openNote || !m_openNote->path())
        return std::nullopt;
    return QFileInfo(*m_openNote->path()).fileName();
}

void NoteSession::showError(const QString& text) {
    m_view->editorView().showStatus(text, true);
}

void NoteSession::hideStatus() {
    m_view->editorView().showStatus(QString(), false);
}

void NoteSession::open(const QString& name, bool focusEditor) {
    if (openName() == name) {
        // The note is already shown, but the number still rises, so that an opening under way for
        // another note does not replace it.
        ++m_openRequest;
        m_column.showNote(focusEditor);
        return;
    }
    if (!m_services.library.folder())
        return;
    const QString path = *m_services.library.folder() + QLatin1Char('/') + name;
    const std::optional<NoteSummary> listed = m_services.library.note(name);
    // Refused before the number rises, so an earlier opening still under way goes on.
    if (listed && listed->size > largestOpened) {
        tooLargeToOpen(name, path, listed->size);
        return;
    }
    const int request = ++m_openRequest;
    m_column.usage(QStringLiteral("notes.open"), {});
    // The file of a note being left may still be written or renamed, so reading waits for the
    // leaving to end.
    if (m_beingLeft.contains(path)) {
        ++m_waitingForLeaving[path];
        whenDone(m_leaving, [this, name, path, request, focusEditor] {
            // The count goes down even for an outdated request, so this comes before the check
            // below. With two openings waiting, the first leaves the count at 1 and the new name
            // in place; the second brings it to 0 and removes both.
            const QString renamed = m_renamedOnLeaving.value(path);
            if (--m_waitingForLeaving[path] <= 0) {
                m_waitingForLeaving.remove(path);
                m_renamedOnLeaving.remove(path);
            }
            if (request != m_openRequest || !m_services.library.folder())
                return;
            const QString shownName = renamed.isEmpty() ? name : renamed;
            read(shownName, *m_services.library.folder() + QLatin1Char('/') + shownName, request,
                 focusEditor);
        });
        return;
    }
    // The session's own write comes first because the listing may be older. The listing's text
    // serves only up to completeListingText: a note of 3,000,000 is read from its file instead.
    std::optional<NoteFileContents> contents = writtenSinceListing(path);
    if (!contents && listed && listed->size <= completeListingText)
        contents = NoteFileContents{listed->text, listed->encoding, listed->lineBreaks, listed->modified,
                                    listed->size};
    if (!contents) {
        read(name, path, request, focusEditor);
        return;
    }
    // The old note is left before show puts new text into the editor. checkDisk comes last because
    // it watches the note that show has just made current.
    leaveCurrentNote();
    show(name, path, *contents, focusEditor);
    checkDisk(path, *contents, request);
}

void NoteSession::read(const QString& name, const QString& path, int request, bool focusEditor) {
    // The leases are not used in the callback; capturing them there holds them until the read has
    // been dealt with. The reader is copied so that the other thread does not touch the session.
    const auto leases = m_services.library.leases({path});
    const auto reader = m_services.readFile;
    QPointer<NoteSession> self(this);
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
                       self->showError(
                           QCoreApplication::translate("brindlet::NotesController", "“%1” could not be read.")
                               .arg(name));
                       // The earlier note was not left, so the list's selection goes back to it.
                       self->m_view->listView().select(self->openName());
                       return;
                   }
                   self->leaveCurrentNote();
                   self->show(name, path, *contents, focusEditor);
               });
}

// Checks text shown without a read against the file. Time and size are compared first, so an
// unchanged file is not read again; a missing or unreadable one yields nothing and the shown text
// stays.
void NoteSession::checkDisk(const QString& path, const NoteFileContents& contents, int request) {
    const auto leases = m_services.library.leases({path});
    const auto reader = m_services.readFile;
    std::weak_ptr<OpenNote> shown = m_openNote;
    QPointer<NoteSession> self(this);
    continueOn(QtConcurrent::run([reader, path, contents]() -> std::optional<NoteFileContents> {
                   const QFileInfo info(path);
                   if (!info.exists())
                       return std::nullopt;
                   const QDateTime modified = info.lastModified();
                   if (modified == contents.modified && info.size() == contents.size)
                       return std::nullopt;
                   auto read = reader ? reader(path, std::nullopt) : NoteFile::read(path);
                   return read ? std::optional<NoteFileContents>(*read) : std::nullopt;
               }),
               this, [self, shown, leases, path, request](const std::optional<NoteFileContents>& fresh) {
                   // Only a weak pointer is held, so the check does not keep a note alive. The
                   // result counts only if the same note is still open and no newer request was
                   // made.
                   const std::shared_ptr<OpenNote> note = shown.lock();
                   if (!self || !note || note != self->m_openNote || request != self->m_openRequest || !fresh)
                       return;
                   note->fileChangedOnDisk(NoteSummary::of(path, *fresh));
               });
}

void NoteSession::show(const QString& name, const QString& path, const NoteFileContents& contents,
                       bool focusEditor) {
    auto note = std::make_shared<OpenNote>(m_services.library, m_services.clock, path, contents);
    attach(note);
    // A large note is shown plain whatever the setting says.
    const bool plain = m_services.settings.value(Setting::notesPlainMarkdown()) || note->isLarge();
    editor().load(contents.text, plain, std::nullopt);
    if (note->isLarge())
        m_view->editorView().showStatus(
            QCoreApplication::translate("brindlet::NotesController",
                                        "This note is very large, so it shows as plain text."),
            false);
    else
        hideStatus();
    // libraryChanged reads this name to open the note again at a folder's first listing.
    m_services.settings.set(Setting::notesOpenNote(), name);
    m_column.showNote(focusEditor);
    emit opened(name);
}

void NoteSession::tooLargeToOpen(const QString& name, const QString& path, qint64 size) {
    Alert alert;
    //: Notes: a note (its file name) is too large for the editor
    alert.message =
        QCoreApplication::translate("brindlet::NotesController", "“%1” is too large to open here").arg(name);
    const QLocale locale;
    //: Notes: the size of a note too large to open, and the largest the editor opens
    alert.informativeText =
        QCoreApplication::translate("brindlet::NotesController", "It is %1; notes open here up to %2.")
            .arg(locale.formattedDataSize(size), locale.formattedDataSize(largestOpened));
    alert.buttons = {QCoreApplication::translate("brindlet::NotesController", "Open in Another App"),
                     QCoreApplication::translate("brindlet::NotesController", "Cancel")};
    // The list returns to the note still open before the dialog appears, since runModal returns
    // only with the answer.
    m_view->listView().select(openName());
    const int answer = m_column.runModal([&] { return m_services.dialogs.run(alert); });
    if (answer == Dialogs::firstButton)
        m_column.outside(QUrl::fromLocalFile(path));
}

void NoteSession::startNew() {
    ++m_openRequest;
    leaveCurrentNote();
    attach(std::make_shared<OpenNote>(m_services.library, m_services.clock, std::nullopt, std::nullopt));
}

// Unlike startNew this leaves no earlier note and does not touch the editor, so the typed text
// stays. It expects no note to be open, as attach simply replaces the current one.
void NoteSession::adoptTyping() {
    ++m_openRequest;
    attach(std::make_shared<OpenNote>(m_services.library, m_services.clock, std::nullopt, std::nullopt));
    m_services.settings.set(Setting::notesOpenNote(), QString());
}

void NoteSession::leave() {
    ++m_openRequest;
    leaveCurrentNote();
}

// The stored name is cleared too, so this note is not restored later. The request number stays, so
// an opening under way still completes.
void NoteSession::discard() {
    if (m_openNote) {
        m_openNote->discard();
        m_openNote.reset();
    }
    editor().load(QString(), false, std::nullopt);
    m_services.settings.set(Setting::notesOpenNote(), QString());
    emit discarded();
}

void NoteSession::attach(std::shared_ptr<OpenNote> note) {
    // A wait begun for the previous note must end here: its callback acts on whichever note is
    // open when it fires and would judge the new one by the old one's missing file.
    m_fileAwayTimer.stop();
    m_fileAway = false;
    m_openNote = note;
    // The note can outlive the session, so its callbacks check `self` before they touch the
    // editor. The request to show the disk's version still gets an answer then, namely false.
    QPointer<NoteSession> self(this);
    NoteEditor* editor = &this->editor();
    note->setCurrentText([self, editor] { return self ? editor->text() : QString(); });
    note->setTypedText([self, editor] { return self ? editor->textWithUnreportedKeys() : QString(); });
    note->showDiskVersion = [self, editor](const QString& text, std::function<void(bool)> done) {
        if (self)
            editor->replaceFromDisk(text, std::move(done));
        else
            done(false);
    };
    connect(note.get(), &OpenNote::reported, this,
            [this](const QString& text, bool isError) { m_view->editorView().showStatus(text, isError); });
    // Hides the line only while it still shows this very failure, so a later message is not wiped
    // away.
    connect(note.get(), &OpenNote::recovered, this, [this](const QString& failure) {
        const FilesStatusLine& status = m_view->editorView().statusLine();
        if (!status.isHidden() && status.label()->text() == failure)
            hideStatus();
    });
    // A shared pointer captured in a connection of the note itself would keep the note alive for
    // good.
    std::weak_ptr<OpenNote> weak = note;
    connect(note.get(), &OpenNote::saved, this, [this, weak] {
        // Kept alive until this is done, whatever the steps below let go of.
        const std::shared_ptr<OpenNote> saved = weak.lock();
        if (!saved)
            return;
        const std::optional<NoteFileContents> contents = saved->fileContents();
        // Recorded even when the note is no longer the open one, so that opening it again soon
        // finds the text just written.
        if (saved->path() && contents)
            m_written.insert(*saved->path(), {*contents, m_services.library.listingsBegun()});
        if (saved != m_openNote)
            return;
        if (saved->path()) {
            // A new note gets its name only with its file, so the stored name is brought up to
            // date after a save.
            const QString name = QFileInfo(*saved->path()).fileName();
            if (m_services.settings.value(Setting::notesOpenNote()) != name)
                m_services.settings.set(Setting::notesOpenNote(), name);
        }
        m_services.library.refresh();
    });
}

// A write counts until a listing begun after it is shown. Saved when 5 listings had begun, it is
// used while listing 4 or 5 is shown, since 5 may have missed it; from 6 on the listing is taken
// instead.
std::optional<NoteFileContents> NoteSession::writtenSinceListing(const QString& path) const {
    const auto found = m_written.constFind(path);
    if (found == m_written.constEnd() || found->listing < m_services.library.listingShown())
        return std::nullopt;
    return found->contents;
}

void NoteSession::libraryChanged() {
    NotesLibrary& library = m_services.library;
    const int shown = library.listingShown();
    // Drops the writes that writtenSinceListing would refuse by now. erase returns the next entry,
    // so the loop advances only in the other case.
    for (auto it = m_written.begin(); it != m_written.end();)
        it = it->listing >= shown ? std::next(it) : m_written.erase(it);
    if (!m_restoredOpenNote && library.isLoaded() && !library.needsLoading()) {
        // Set before the name is looked up, so there is one attempt for a folder even if the note
        // is no longer listed.
        m_restoredOpenNote = true;
        const QString name = m_services.settings.value(Setting::notesOpenNote());
        if (!name.isEmpty() && library.note(name))
            open(name, false);
    }
    if (!m_openNote || !m_openNote->path())
        return;
    const QString path = *m_openNote->path();
    const QString name = QFileInfo(path).fileName();
    const std::optional<NoteSummary> listed = library.note(name);
    // The path is compared as well, because another folder may hold a note of the same name.
    if (listed && listed->path == path) {
        fileBack();
        m_openNote->fileChangedOnDisk(*listed);
    } else if (library.isLoaded() && !m_openNote->isMoving() && !m_fileAway) {
        // Editors that save by renaming the note aside leave its name free a while before the new
        // file comes: until then saves wait, and only a file that stays away lets the note go.
        m_fileAway = true;
        m_openNote->setAway(true);
        // m_fileAway lets one wait run at a time, so further listings without the file do not
        // prolong it. When the file is listed again, fileBack stops the timer.
        m_fileAwayTimer = m_services.clock.schedule(fileAwayGrace, false, 0, [this] {
            m_fileAway = false;
            if (m_openNote)
                fileStayedAway(m_openNote);
        });
    }
}

void NoteSession::fileBack() {
    m_fileAwayTimer.stop();
    m_fileAway = false;
    if (m_openNote)
        m_openNote->setAway(false);
}

// The note must have a path. That holds because the wait starts only for a note with a file, and
// attach stops it when another note comes.
void NoteSession::fileStayedAway(const std::shared_ptr<OpenNote>& note) {
    std::weak_ptr<OpenNote> weak = note;
    QPointer<NoteSession> self(this);
    // Asks the library about the path itself before letting go, as the listing that lacked the
    // file may be out of date by now.
    continueOn(m_services.library.holds(*note->path()), this, [self, weak](bool held) {
        const std::shared_ptr<OpenNote> note = weak.lock();
        if (!self || !note || note != self->m_openNote)
            return;
        // Lifted before the cases below, since saves wait while the note counts as away and save()
        // may be called next.
        note->setAway(false);
        if (note->isMoving() || self->m_services.library.needsLoading() || held)
            return;
        // Text that differs from the last save is written again rather than lost with the file.
        // Without such changes the note goes and the editor is emptied.
        if (note->currentText() != note->savedText()) {
            note->save();
        } else {
            self->discard();
            self->hideStatus();
        }
    });
}

} // namespace brindlet
