// New notes, typing into the empty editor, and note files dropped on the column.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Continuation.h"
#include "core/Files/DropRules.h"
#include "core/Notes/NoteText.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Files/VolumeFacts.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>

namespace brindlet {

// Starts new notes and takes in note files dropped on the column. During a drag and again at the
// drop, importableFiles() picks the files and importOperation() chooses copy or move, so the hint
// and the result follow the same rules. importFiles() then hands the files to the library's worker
// and reloads the list when it is done. newNote() works on the session and the editor alone and
// needs no file name.
void NotesController::newNote(const QString& text) {
    m_session->startNew();
    editor().load(text, m_services.settings.value(Setting::notesPlainMarkdown()), std::nullopt);
    hideStatus();
    // The new note has no file yet, so no name is remembered; the handler for a finished save in
    // attach() writes it later.
    m_services.settings.set(Setting::notesOpenNote(), QString());
    m_showsListAlone = false;
    m_columnView->layoutNow();
    headerChanged();
    editor().focus();
    listView().clearChoice();
    // Given text is treated like typing and saved at once. An empty note is not saved here, so
    // opening a blank page does not ask for a file.
    if (!text.isEmpty()) {
        openNote()->textDidChange();
        openNote()->save();
    }
    usage(QStringLiteral("notes.new"));
}

// Returns the cleaned paths of the local note files in the drag and skips the rest silently. No
// data or no addresses gives an empty list, which importOperation() turns into a refusal.
QStringList NotesController::importableFiles(const QMimeData* data) const {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // Cleaned like the file paths below, so that "/home/me/Notes/" and "/home/me/Notes" compare as
    // equal.
    const std::optional<QString> folder =
        m_library->folder() ? std::optional<QString>(QDir::cleanPath(*m_library->folder())) : std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        const QFileInfo info(path);
        // The name alone is not enough: a directory can be named like a note file.
        if (!NoteText::isNoteFile(info.fileName()) || info.isDir())
            continue;
        // Files directly in the notes folder are there already. One in a subfolder has another
        // parent and is still accepted.
        if (folder && QDir::cleanPath(info.absolutePath()) == *folder)
            continue;
        files.append(path);
    }
    return files;
}

// One answer holds for the whole batch, so a mixed selection is either all copied or all moved.
Qt::DropAction NotesController::importOperation(const QStringList& files,
                                                Qt::KeyboardModifiers modifiers) const {
    if (!m_library->folder() || files.isEmpty())
        return Qt::IgnoreAction;
    const std::optional<quint64> folderDevice = m_services.volumes->device(*m_library->folder());
    // Starts false if the folder's device is unknown; otherwise two unknown devices would compare
    // as equal. A single file on another volume makes it false for all.
    bool sameVolume = bool(folderDevice);
    for (const QString& file : files)
        sameVolume = sameVolume && m_services.volumes->device(file) == folderDevice;
    // Ctrl copies and Shift moves, as in the desktop's file managers.
    const TransferKind kind = DropRules::transfer(sameVolume, modifiers.testFlag(Qt::ControlModifier),
                                                  modifiers.testFlag(Qt::ShiftModifier));
    return kind == TransferKind::move ? Qt::MoveAction : Qt::CopyAction;
}

// Called while a drag is over the column. Each refusal also ends the hint, since an earlier call
// of the same drag may have shown one.
Qt::DropAction NotesController::dragOperation(const QMimeData* data, Qt::KeyboardModifiers modifiers) {
    // A note dragged out of the list is no import; a web app takes no files.
    if (!data || data->hasFormat(NotesListView::noteType) || showsWebApp()) {
        dragEnded();
        return Qt::IgnoreAction;
    }
    const Qt::DropAction action = importOperation(importableFiles(data), modifiers);
    if (action == Qt::IgnoreAction) {
        dragEnded();
        return action;
    }
    if (m_services.dropHover)
        m_services.dropHover(action == Qt::MoveAction ? tr("Move into Notes") : tr("Copy into Notes"), false);
    return action;
}

// The hint is ended first, whatever becomes of the drop. Files and action are worked out again, so
// the keys held at the moment of the drop decide.
Qt::DropAction NotesController::importDrop(const QMimeData* data, Qt::KeyboardModifiers modifiers) {
    dragEnded();
    if (!data || data->hasFormat(NotesListView::noteType))
        return Qt::IgnoreAction;
    const QStringList files = importableFiles(data);
    const Qt::DropAction action = importOperation(files, modifiers);
    if (action != Qt::IgnoreAction)
        importFiles(files, action == Qt::MoveAction);
    return action;
}

void NotesController::dragEnded() {
    if (m_services.dropEnded)
        m_services.dropEnded();
}

void NotesController::importFiles(const QStringList& files, bool move) {
    if (!m_library->folder() || files.isEmpty())
        return;
    // Stays raised until the worker's answer arrives, which lowers it whether or not there were
    // errors.
    ++m_busyCount;
    QPointer<NotesController> self(this);
    // Counts the files asked for, not those that arrived.
    const qsizetype count = files.size();
    continueOn(
        m_library->worker().transfer(files, *m_library->folder(),
                                     move ? TransferKind::move : TransferKind::copy, true, {}),
        this, [self, move, count](const FileWorker::Result& result) {
            if (!self)
                return;
            --self->m_busyCount;
            // A transfer can fail for some files and succeed for others, so the changes are
            // recorded and the list reloaded even when an error is shown.
            self->record(
                {move ? QStringLiteral("Move Notes") : QStringLiteral("Copy Notes"), result.changes});
            if (!result.errors.isEmpty())
                self->showError(result.errors.first());
            self->m_library->reload(self->m_library->generation());
            self->usage(QStringLiteral("notes.import"), {{QStringLiteral("count"), QString::number(count)}});
        });
}

} // namespace brindlet
