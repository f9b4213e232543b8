// What the user does to notes: menus, renames, new notes and imports, deletions, undo and redo.
#include "app/Notes/NotesActions.h"

#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NoteSession.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListController.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Files/DropRules.h"
#include "core/Files/FileNames.h"
#include "core/Notes/NoteText.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/KeyCombo.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Files/VolumeFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace brindlet {

namespace {

// Spaces and tabs, not line breaks.
QString trimmedBlanks(const QString& text) {
    // Moves two ends inward over blanks. " \tPlan " has size 7: start stops at 2, end at 6, and
    // mid(2, 4) gives "Plan". The start < end and end > start tests stop text of nothing but
    // blanks from running out of bounds; it comes out empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here, so
// m_services must be declared before m_view, which takes its pointer from it.
NotesActions::NotesActions(Column& column, Services services)
    : m_column(column), m_services(std::move(services)), m_view(&m_services.view) {}

NoteEditor& NotesActions::editor() const {
    return m_view->editorView().editor();
}

NotesListView& NotesActions::listView() const {
    return m_view->listView();
}

void NotesActions::showError(const QString& text) {
    m_view->editorView().showStatus(text, true);
}

void NotesActions::hideStatus() {
    m_view->editorView().showStatus(QString(), false);
}

void NotesActions::usage(const QString& event, const UsageLog::Fields& fields) {
    m_column.usage(event, fields);
}

void NotesActions::togglePlainMarkdown() {
    m_services.settings.set(Setting::notesPlainMarkdown(),
                            !m_services.settings.value(Setting::notesPlainMarkdown()));
}

// True means the command was handled here. Any command without a case answers false, which leaves
// it to the caller.
bool NotesActions::takeCommand(NoteCommand command) {
    switch (command) {
    case NoteCommand::newNote:
        newNote(QString());
        return true;
    case NoteCommand::plainMarkdown:
        togglePlainMarkdown();
        return true;
    default:
        return false;
    }
}

// Compares the key event with the keys now set for the two commands takeCommand handles. A command
// without a key is skipped, so it cannot match by accident, and false leaves the event to the
// caller.
bool NotesActions::takeShortcut(QKeyEvent* event) {
    const KeyPress press{true, event->key(), event->modifiers(), QString(), event->text()};
    const std::optional<KeyCombo> newKey = NoteCommands::key(NoteCommand::newNote);
    if (newKey && newKey->matches(press)) {
        newNote(QString());
        return true;
    }
    const std::optional<KeyCombo> plainKey = NoteCommands::key(NoteCommand::plainMarkdown);
    if (plainKey && plainKey->matches(press)) {
        togglePlainMarkdown();
        return true;
    }
    return false;
}

// The caller owns the menu. Its actions hold a guarded pointer and the note's file name, not a row
// or an OpenNote, so choosing one after this object has gone does nothing, and a list rebuilt
// meanwhile does not redirect it to another note. Only a row's menu offers "Open".
std::unique_ptr<QMenu> NotesActions::menu(const QString& name, bool forRow) {
    auto menu = std::make_unique<QMenu>();
    QPointer<NotesActions> self(this);
    if (forRow) {
        //: Menu item: opens the note
        menu->addAction(QCoreApplication::translate("brindlet::NotesController", "Open"), [self, name] {
            if (self)
                self->m_services.session.open(name, true);
        });
        menu->addSeparator();
    }
    const bool favorite = m_services.library.favorites().contains(name);
    menu->addAction(favorite
                        ? QCoreApplication::translate("brindlet::NotesController", "Remove from Favorites")
                        : QCoreApplication::translate("brindlet::NotesController", "Add to Favorites"),
                    [self, name] {
                        if (self)
                            self->toggleFavorite(name);
                    });
    menu->addAction(QCoreApplication::translate("brindlet::NotesController", "Rename…"), [self, name] {
        if (self)
            self->askRename(name);
    });
    menu->addAction(QCoreApplication::translate("brindlet::NotesController", "Show in File Manager"),
                    [self, name] {
                        if (self)
                            self->showInFileManager(name);
                    });
    menu->addSeparator();
    menu->addAction(QCoreApplication::translate("brindlet::NotesController", "Delete…"), [self, name] {
        if (self)
            self->confirmDelete(name);
    });
    return menu;
}

// An empty name stands for a note with no file to act on: the menu then holds only the "Plain
// Markdown" switch, without a separator above it.
std::unique_ptr<QMenu> NotesActions::noteMenu(const QString& name) {
    std::unique_ptr<QMenu> menu = name.isEmpty() ? std::make_unique<QMenu>() : this->menu(name, false);
    if (!name.isEmpty())
        menu->addSeparator();
    QPointer<NotesActions> self(this);
    QAction* plain =
        menu->addAction(QCoreApplication::translate("brindlet::NotesController", "Plain Markdown"), [self] {
            if (self)
                self->m_services.settings.set(
                    Setting::notesPlainMarkdown(),
                    !self->m_services.settings.value(Setting::notesPlainMarkdown()));
        });
    // A large note shows as plain Markdown whatever the setting says, so its tick is set even
    // while the setting is off, and the tooltip gives the reason.
    const bool large = m_services.session.note() && m_services.session.note()->isLarge();
    plain->setCheckable(true);
    plain->setChecked(m_services.settings.value(Setting::notesPlainMarkdown()) || large);
    if (large)
        plain->setToolTip(
            QCoreApplication::translate("brindlet::NotesController", "Large notes show as plain Markdown"));
    return menu;
}

void NotesActions::toggleFavorite(const QString& name) {
    // Toggled in a local copy; the library learns of the change only through saveFavorites.
    NoteFavorites favorites = m_services.library.favorites();
    favorites.toggle(name);
    m_services.library.saveFavorites(favorites);
    usage(QStringLiteral("notes.favorite"));
}

void NotesActions::askRename(const QString& name) {
    Alert alert;
    alert.message = QCoreApplication::translate("brindlet::NotesController", "Rename Note");
    alert.informativeText =
        QCoreApplication::translate("brindlet::NotesController", "The note’s file gets this name.");
    alert.buttons = {QCoreApplication::translate("brindlet::NotesController", "Rename"),
                     QCoreApplication::translate("brindlet::NotesController", "Cancel")};
    // runModal passes on only an int, so the answer comes out through this captured variable. It
    // stays empty when askText gives no text, and then nothing is renamed.
    std::optional<QString> typed;
    m_column.runModal([&] {
        typed = m_services.dialogs.askText(alert, name);
        return 0;
    });
    if (typed)
        rename(name, *typed);
}

// Checks the typed name, then moves the file once the open note's text is flushed. A name that is
// not itself a note file's takes the old extension: "Plan.md" renamed to "Trip" becomes "Trip.md";
// an old name without an extension gives "md". The checks come before the busy count goes up, so
// their early return has nothing to take back.
void NotesActions::rename(const QString& name, const QString& typed) {
    const QString extension = QFileInfo(name).suffix();
    const QString trimmed = trimmedBlanks(typed);
    if (const std::optional<FileNames::NameProblem> problem = FileNames::problem(trimmed)) {
        showError(FileNames::message(*problem));
        return;
    }
    const QString target =
        NoteText::isNoteFile(trimmed)
            ? trimmed
            : trimmed + QLatin1Char('.') + (extension.isEmpty() ? QStringLiteral("md") : extension);
    ++m_busyCount;
    // Set only when the renamed note is the open one. Holding it by shared pointer keeps it alive
    // through the flush and the move, even if the session opens another note meanwhile.
    std::shared_ptr<OpenNote> moving =
        m_services.session.openName() == name ? m_services.session.note() : nullptr;
    QPointer<NotesActions> self(this);
    const auto renameFile = [self, name, target, moving] {
        if (!self)
            return;
        // Only now: a save the flush made had to reach the old name first.
        if (moving)
            moving->setMoving(true);
        // The path callback does not itself keep the note alive, and does nothing once the note
        // has gone. Through it the note learns its new path.
        std::weak_ptr<OpenNote> weak = moving;
        continueOn(self->m_services.library.rename(name, target,
                                                   [weak](const QString& path) {
                                                       if (const std::shared_ptr<OpenNote> note = weak.lock())
                                                           note->moved(path);
                                                   }),
                   self.data(), [self, moving](const NotesLibrary::Renamed& renamed) {
                       // Ends the moving state before the error check, so that a failed rename
                       // does not leave the note marked as moving.
                       if (moving)
                           moving->setMoving(false);
                       if (!self)
                           return;
                       self->busyEnded();
                       if (!renamed.result.errors.isEmpty()) {
                           self->showError(renamed.result.errors.first());
                           return;
                       }
                       // Only a rename without errors gets this far and becomes an undo step. The
                       // setting below takes the name the library answered, not the requested
                       // target, and only if this note is still the open one, else it would name a
                       // note the user has already left.
                       self->record({QStringLiteral("Rename"), renamed.result.changes, {}});
                       if (moving && moving == self->m_services.session.note())
                           self->m_services.settings.set(Setting::notesOpenNote(), renamed.name);
                       self->m_services.list.rebuildList();
                       self->usage(QStringLiteral("notes.rename"));
                   });
    };
    if (moving)
        await(moving->flush(), this, renameFile);
    else
        renameFile();
}

void NotesActions::showInFileManager(const QString& name) {
    if (!m_services.library.folder())
        return;
    m_column.revealFile(*m_services.library.folder() + QLatin1Char('/') + name);
}

// The open note is left first, while the editor still holds its text; loading the new text before
// that would replace it. The remembered open note is cleared because the new one has no file name
// yet.
void NotesActions::newNote(const QString& text) {
    m_services.session.startNew();
    editor().load(text, m_services.settings.value(Setting::notesPlainMarkdown()), std::nullopt);
    hideStatus();
    m_services.settings.set(Setting::notesOpenNote(), QString());
    m_column.showNote(true);
    listView().clearChoice();
    // Text given by the caller was not typed, so the note is told of the change by hand and saved
    // at once. An empty note skips both.
    if (!text.isEmpty()) {
        m_services.session.note()->textDidChange();
        m_services.session.note()->save();
    }
    usage(QStringLiteral("notes.new"));
}

// Picks the local note files out of dragged data. Folders are left out even when named like a
// note, and so are files directly in the notes folder, which are already where an import would put
// them. Null data or data without addresses gives an empty list.
QStringList NotesActions::importableFiles(const QMimeData* data) const {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // Both sides of the comparison below go through cleanPath, so that "/n/x/../a.md" is seen to
    // lie in "/n". Without a notes folder nothing is left out for its place.
    const std::optional<QString> folder =
        m_services.library.folder() ? std::optional<QString>(QDir::cleanPath(*m_services.library.folder()))
                                    : std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        const QFileInfo info(path);
        if (!NoteText::isNoteFile(info.fileName()) || info.isDir())
            continue;
        if (folder && QDir::cleanPath(info.absolutePath()) == *folder)
            continue;
        files.append(path);
    }
    return files;
}

Qt::DropAction NotesActions::importOperation(const QStringList& files,
                                             Qt::KeyboardModifiers modifiers) const {
    if (!m_services.library.folder() || files.isEmpty())
        return Qt::IgnoreAction;
    // One action holds for the whole drop: a single file on another volume makes sameVolume false
    // for all of them. It starts as false when the folder's device is unknown, since two unknown
    // devices would otherwise compare as equal.
    const std::optional<quint64> folderDevice = m_services.volumes->device(*m_services.library.folder());
    bool sameVolume = bool(folderDevice);
    for (const QString& file : files)
        sameVolume = sameVolume && m_services.volumes->device(file) == folderDevice;
    // Ctrl copies and Shift moves, as in the desktop's file managers.
    const TransferKind kind = DropRules::transfer(sameVolume, modifiers.testFlag(Qt::ControlModifier),
                                                  modifiers.testFlag(Qt::ShiftModifier));
    // Any kind other than a move is shown and carried out as a copy.
    return kind == TransferKind::move ? Qt::MoveAction : Qt::CopyAction;
}

// Answers what a drop would do at this moment and updates the hover hint to match. Each refusal
// also calls dragEnded, so that a hint from an earlier step of the same drag does not stay up.
Qt::DropAction NotesActions::dragOperation(const QMimeData* data, Qt::KeyboardModifiers modifiers) {
    // A note dragged out of the list is no import; a web app takes no files.
    if (!data || data->hasFormat(NotesListView::noteType) || m_column.showsWebApp()) {
        dragEnded();
        return Qt::IgnoreAction;
    }
    const Qt::DropAction action = importOperation(importableFiles(data), modifiers);
    if (action == Qt::IgnoreAction) {
        dragEnded();
        return action;
    }
    if (m_services.dropHover)
        m_services.dropHover(
            action == Qt::MoveAction
                ? QCoreApplication::translate("brindlet::NotesController", "Move into Notes")
                : QCoreApplication::translate("brindlet::NotesController", "Copy into Notes"),
            false);
    return action;
}

// Works out files and action afresh from the dropped data and the keys held now, through the same
// two methods as the hover, so both follow the same rules. The answer is given when the import
// starts, not when the files are in place.
Qt::DropAction NotesActions::importDrop(const QMimeData* data, Qt::KeyboardModifiers modifiers) {
    dragEnded();
    if (!data || data->hasFormat(NotesListView::noteType))
        return Qt::IgnoreAction;
    const QStringList files = importableFiles(data);
    const Qt::DropAction action = importOperation(files, modifiers);
    if (action != Qt::IgnoreAction)
        importFiles(files, action == Qt::MoveAction);
    return action;
}

void NotesActions::dragEnded() {
    if (m_services.dropEnded)
        m_services.dropEnded();
}

// The transfer runs in the library's worker, and the busy count makes undo and redo wait for it.
void NotesActions::importFiles(const QStringList& files, bool move) {
    if (!m_services.library.folder() || files.isEmpty())
        return;
    ++m_busyCount;
    QPointer<NotesActions> self(this);
    const qsizetype count = files.size();
    continueOn(
        m_services.library.worker().transfer(files, *m_services.library.folder(),
                                             move ? TransferKind::move : TransferKind::copy, true, {}),
        this, [self, move, count](const FileWorker::Result& result) {
            if (!self)
                return;
            self->busyEnded();
            // Recorded before the errors are looked at: when some files came in and others failed,
            // those that came in can still be undone. The count reported below is of the files
            // asked for, not of those that arrived.
            self->record(
                {move ? QStringLiteral("Move Notes") : QStringLiteral("Copy Notes"), result.changes, {}});
            if (!result.errors.isEmpty())
                self->showError(result.errors.first());
            self->m_services.library.reload(self->m_services.library.generation());
            self->usage(QStringLiteral("notes.import"), {{QStringLiteral("count"), QString::number(count)}});
        });
}

void NotesActions::confirmDelete(const QString& name) {
    const std::optional<NoteSummary> listed = m_services.library.note(name);
    Alert alert;
    //: Notes: asks before a note (its title) moves to the Trash
    alert.message = QCoreApplication::translate("brindlet::NotesController", "Delete “%1”?")
                        .arg(listed ? listed->title : name);
    alert.informativeText = QCoreApplication::translate("brindlet::NotesController",
                                                        "The note moves to the Trash. You can undo this.");
    alert.buttons = {QCoreApplication::translate("brindlet::NotesController", "Delete"),
                     QCoreApplication::translate("brindlet::NotesController", "Cancel")};
    if (m_column.runModal([&] { return m_services.dialogs.run(alert); }) == Dialogs::firstButton)
        deleteNote(name);
}

// A note that is not open goes straight to trash(). For the open one, input is locked, the page's
// text read and saved, and the text read again; only if both readings agree is the file moved.
// Each way out that still has this object ends the busy state once and unlocks the editor, through
// keep or through the end of trash.
void NotesActions::deleteNote(const QString& name) {
    const std::shared_ptr<OpenNote> victim =
        m_services.session.openName() == name ? m_services.session.note() : nullptr;
    // Taken now, while the row is still in the list, to choose a neighbour after the deletion.
    std::optional<qsizetype> position;
    const QList<NoteListEntry>& entries = listView().entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            position = i;
            break;
        }
    }
    ++m_busyCount;
    // Shared by all copies of release, so the editor is unlocked at most once. It starts as false
    // for a note that is not open: nothing was locked, and release then does nothing.
    auto locked = std::make_shared<bool>(bool(victim));
    if (victim) {
        editor().lockInput();
        if (m_view->window())
            listView().setFocus();
    }
    QPointer<NotesActions> self(this);
    const auto release = [self, locked] {
        if (self && std::exchange(*locked, false))
            self->editor().unlockInput();
    };
    // The way out when the note stays: the message names it, and the editor is unlocked before it
    // takes the focus back. The focus goes there only if the note is still the open one.
    const auto keep = [self, victim, release, name](const char* text) {
        if (!self)
            return;
        self->busyEnded();
        self->showError(QCoreApplication::translate("NotesController", text).arg(name));
        release();
        if (victim && victim == self->m_services.session.note())
            self->editor().focus();
    };
    const auto trash = [self, victim, release, name, position] {
        if (!self)
            return;
        // The whole order of favourites is kept, not just a flag, so that an undo can put the note
        // back in its place. It is read before the deletion; for a note that was no favourite it
        // stays empty, which revertFavorites takes as nothing to restore.
        const QStringList favorites = self->m_services.library.favorites().contains(name)
                                          ? self->m_services.library.favorites().names
                                          : QStringList();
        continueOn(self->m_services.library.trash({name}), self.data(),
                   [self, victim, release, name, position, favorites](const FileWorker::Result& result) {
                       if (!self)
                           return;
                       self->busyEnded();
                       self->record({QStringLiteral("Delete Note"), result.changes, favorites});
                       if (!result.errors.isEmpty()) {
                           self->showError(result.errors.first());
                           self->m_services.list.rebuildList();
                           release();
                           if (victim && victim == self->m_services.session.note())
                               self->editor().focus();
                           return;
                       }
                       // Discarded, not left: leaving would try to save the text of a note whose
                       // file has just gone to the Trash.
                       if (victim && victim == self->m_services.session.note())
                           self->m_services.session.discard();
                       self->m_services.list.rebuildList();
                       if (self->m_view->window())
                           self->listView().setFocus();
                       if (victim && position) {
                           // The row that moved up into the gap, or the last one. With the note at
                           // position 4 and four rows left, min(4, 3) picks row 3; an empty list
                           // gives -1 and nothing is selected. Only in split mode is that note
                           // opened too, without taking the focus from the list.
                           const qsizetype i = std::min(*position, self->listView().entries().size() - 1);
                           if (i >= 0) {
                               const QString next = self->listView().entries()[i].name;
                               self->listView().select(next);
                               if (self->m_view->mode() == NotesColumnView::Mode::split)
                                   self->m_services.session.open(next, false);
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
    // pageText() answers for whatever the editor shows, so it speaks for this note only while it
    // is the open one. The same test is made again after the save, which takes time.
    if (victim != m_services.session.note())
        return keep(noPageText);
    await<std::optional<QString>>(
        m_services.session.pageText(), this,
        [self, victim, keep, trash](std::optional<std::optional<QString>> first) {
            if (!self)
                return;
            // The outer optional is empty when the wait brought no result, the inner one when the
            // page did not answer. Either way the text is unknown and the note stays.
            if (!first || !*first)
                return keep(noPageText);
            const QString text = **first;
            continueOn(victim->flush(text), self.data(), [self, victim, keep, trash, text](bool saved) {
                if (!self)
                    return;
                if (!saved)
                    return keep(saveFailed);
                if (victim != self->m_services.session.note())
                    return keep(changed);
                // Second reading, to catch a change that reached the page while the first text was
                // being saved. If "abc" was saved and the page now holds "abcd", the file lacks
                // the "d" and is not moved.
                await<std::optional<QString>>(
                    self->m_services.session.pageText(), self.data(),
                    [keep, trash, text](std::optional<std::optional<QString>> second) {
                        if (!second || !*second || **second != text)
                            return keep(changed);
                        trash();
                    });
            });
        });
}

// A new action makes the undone steps unreachable, so the redo stack is cleared. An action that
// changed nothing returns first and leaves both stacks as they were.
void NotesActions::record(ChangeRecord record) {
    if (record.changes.isEmpty())
        return;
    // Makes room for one more: with a depth of 3 and 3 steps held, 3 - 3 + 1 = 1 step goes from
    // the oldest end, and the append brings the stack back to 3.
    if (m_undoStack.size() >= undoDepth)
        m_undoStack.remove(0, m_undoStack.size() - undoDepth + 1);
    m_undoStack.append(std::move(record));
    m_redoStack.clear();
}

// While a file action runs, the request is queued (true for undo, false for redo) instead of being
// dropped or applied to a stack about to change.
void NotesActions::undo() {
    if (m_busyCount != 0) {
        m_waitingSteps.append(true);
        return;
    }
    if (m_undoStack.isEmpty())
        return;
    const ChangeRecord record = m_undoStack.takeLast();
    ++m_busyCount;
    QPointer<NotesActions> self(this);
    // Goes onto the redo stack directly, not through record(), which would clear that stack and
    // lose the other undone steps. redo() does the same the other way round.
    revert(record, [self](ChangeRecord done) {
        if (self)
            self->m_redoStack.append(std::move(done));
    });
}

void NotesActions::redo() {
    if (m_busyCount != 0) {
        m_waitingSteps.append(false);
        return;
    }
    if (m_redoStack.isEmpty())
        return;
    const ChangeRecord record = m_redoStack.takeLast();
    ++m_busyCount;
    QPointer<NotesActions> self(this);
    revert(record, [self](ChangeRecord done) {
        if (self)
            self->m_undoStack.append(std::move(done));
    });
}

void NotesActions::busyEnded() {
    // Must be called exactly once for each raise of the count. With two actions running, the first
    // to end brings it from 2 to 1 and waiting steps stay queued.
    --m_busyCount;
    // After the rest of what ended it: a rename's own step is written down only then.
    if (m_busyCount == 0 && !m_waitingSteps.isEmpty())
        QMetaObject::invokeMethod(this, &NotesActions::takeWaitingSteps, Qt::QueuedConnection);
}

// A step that starts a revert raises the busy count at once, which ends the loop; the rest wait
// for the next busyEnded. A step that finds its stack empty starts nothing, and the loop goes on
// to the next.
void NotesActions::takeWaitingSteps() {
    while (m_busyCount == 0 && !m_waitingSteps.isEmpty())
        m_waitingSteps.takeFirst() ? undo() : redo();
}

// Shared by undo and redo. The changes the worker reports are themselves revertible, so they
// become the record for the opposite stack. The open note is flushed and marked as moving
// whichever files the record names; whether its own file moved is known only from the result.
void NotesActions::revert(const ChangeRecord& record, std::function<void(ChangeRecord)> then) {
    const std::shared_ptr<OpenNote> note = m_services.session.note();
    QPointer<NotesActions> self(this);
    const auto run = [self, record, note, then] {
        if (!self)
            return;
        // Only after the flush: its save had to reach the file where it still was.
        if (note)
            note->setMoving(true);
        continueOn(self->m_services.library.worker().revert(record.changes), self.data(),
                   [self, record, note, then](const FileWorker::Result& result) {
                       if (!self)
                           return;
                       bool leftFolder = false;
                       if (note && note == self->m_services.session.note() && note->path()) {
                           // In a change, path is where the file was and other is where it is now.
                           // Undoing a rename of "a.md" to "b.md" reports b.md to a.md: a note
                           // open at b.md follows, and the setting becomes "a.md". The old path is
                           // taken once, before moved() gives the note another.
                           const QString was = QDir::cleanPath(*note->path());
                           // Without a notes folder this is empty and matches no file's folder, so
                           // a moved open note counts as having left.
                           const QString folder = self->m_services.library.folder()
                                                      ? QDir::cleanPath(*self->m_services.library.folder())
                                                      : QString();
                           for (const FileChange& change : result.changes) {
                               if (change.kind != FileChange::Kind::moved ||
                                   QDir::cleanPath(change.path) != was)
                                   continue;
                               // Followed only within the shown folder: typing never edits a trashed or
                               // outside file.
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
                           self->m_services.session.discard();
                           note->setMoving(false);
                       } else if (note) {
                           note->setMoving(false);
                       }
                       // Waiting steps do not start inside this call but are queued, so the
                       // favourites and the opposite stack below are up to date before the next
                       // one runs.
                       self->busyEnded();
                       self->revertFavorites(record, result.changes);
                       // Partial success counts: what was reverted can be reverted again, even if
                       // errors are shown as well. A step that changed nothing goes onto neither
                       // stack. The favourites of the first deletion travel along, so that a later
                       // undo can still place the note.
                       if (!result.changes.isEmpty())
                           then({record.title, result.changes, record.favorites});
                       if (!result.errors.isEmpty())
                           self->showError(result.errors.first());
                       self->m_services.library.reload(self->m_services.library.generation());
                   });
    };
    if (note)
        await(note->flush(), this, run);
    else
        run();
}

// A favourite's mark follows its file back to an earlier name (and forth again on redo), so that
// no other note later given that name inherits it. A deleted favourite that comes back is a
// favourite again, in its place among those still there; deleted again, it leaves them as a
// deletion does.
void NotesActions::revertFavorites(const ChangeRecord& record, const QList<FileChange>& changes) {
    if (!m_services.library.folder())
        return;
    const QString folder = QDir::cleanPath(*m_services.library.folder());
    // True only for files directly in the folder: in "/n", "/n/a.md" counts and "/n/sub/a.md" does
    // not.
    const auto inFolder = [&folder](const QString& path) {
        return QDir::cleanPath(QFileInfo(path).absolutePath()) == folder;
    };
    NoteFavorites favorites = m_services.library.favorites();
    const NoteFavorites before = favorites;
    for (const FileChange& change : changes) {
        if (change.kind == FileChange::Kind::created)
            continue;
        const QString back = QFileInfo(change.other).fileName();
        const QString gone = QFileInfo(change.path).fileName();
        if (change.kind == FileChange::Kind::moved && inFolder(change.path) && inFolder(change.other)) {
            // Asked before the rename below changes the local list, which would no longer hold the
            // name the file just gave up.
            if (favorites.contains(gone))
                m_services.library.followMove(gone, back);
            favorites.rename(gone, back);
            continue;
        }
        if (record.favorites.isEmpty())
            continue;
        if (change.kind == FileChange::Kind::moved && inFolder(change.other) &&
            record.favorites.contains(back) && !favorites.contains(back)) {
            // Counts the favourites that stood before the note and are still there. With a, b, c,
            // d recorded, c coming back and only a and d left, a counts and b does not, so c goes
            // in at 1: a, c, d.
            qsizetype at = 0;
            for (const QString& name : record.favorites.mid(0, record.favorites.indexOf(back)))
                at += favorites.contains(name) ? 1 : 0;
            favorites.names.insert(std::min(at, favorites.names.size()), back);
        } else if (inFolder(change.path)) {
            // The file went out of the folder again, as when a deletion is redone, so its name
            // leaves the favourites.
            favorites.names.removeAll(gone);
        }
    }
    if (favorites != before)
        m_services.library.saveFavorites(favorites);
}

} // namespace brindlet
