#pragma once

#include "app/Notes/ChangeRecord.h"
#include "core/Notes/NoteCommand.h"
#include "core/Storage/UsageLog.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QMenu;
class QMimeData;

namespace brindlet {

class Dialogs;
class NoteSession;
class NotesColumnView;
class NotesLibrary;
class NotesListController;
class SettingsStore;
class NoteEditor;
class NotesListView;
class VolumeFacts;

// What the user does to notes in the notes column: new notes, imports of dropped note files, the
// notes' menus (favourite, rename, show in the file manager, delete), the column's commands, and
// the undo and redo of the file changes these make. Main thread only.
class NotesActions final : public QObject {
    Q_OBJECT

public:
    // What the actions ask of their column.
    class Column {
    public:
        virtual ~Column() = default;
        // The open note comes into sight, beside or instead of the list; the editor takes the
        // focus when asked to.
        virtual void showNote(bool focusEditor) = 0;
        // Runs a dialog of the column while the panel is held open.
        virtual int runModal(const std::function<int()>& dialog) = 0;
        // Shows a file in the file manager.
        virtual void revealFile(const QString& path) = 0;
        virtual void usage(const QString& event, const UsageLog::Fields& fields) = 0;
        // A web app shows instead of the notes: it takes no files.
        virtual bool showsWebApp() const = 0;
    };

    struct Services {
        SettingsStore& settings;
        Dialogs& dialogs;
        NotesLibrary& library;
        NoteSession& session;
        NotesListController& list;
        NotesColumnView& view;
        // Which volume a path is on.
        std::shared_ptr<const VolumeFacts> volumes;
        // The drop highlight over the column's card with its label (none hides it), and its end.
        std::function<void(const std::optional<QString>& label, bool refused)> dropHover = {};
        std::function<void()> dropEnded = {};
    };

    static constexpr int undoDepth = 100;

    NotesActions(Column& column, Services services);

    void newNote(const QString& text);
    QStringList importableFiles(const QMimeData* data) const;
    Qt::DropAction importOperation(const QStringList& files, Qt::KeyboardModifiers modifiers) const;
    void importFiles(const QStringList& files, bool move);
    // A drag over the column or the list: its operation, with the drop label shown for it.
    Qt::DropAction dragOperation(const QMimeData* data, Qt::KeyboardModifiers modifiers);
    // Imports the dropped note files; IgnoreAction when nothing was taken.
    Qt::DropAction importDrop(const QMimeData* data, Qt::KeyboardModifiers modifiers);
    void dragEnded();

    // A note's menu, in the list (`forRow`) or for the open note.
    std::unique_ptr<QMenu> menu(const QString& name, bool forRow);
    // The open note's menu in the header; `name` is empty for a new note with no file yet.
    std::unique_ptr<QMenu> noteMenu(const QString& name);
    void toggleFavorite(const QString& name);
    void askRename(const QString& name);
    void rename(const QString& name, const QString& typed);
    void showInFileManager(const QString& name);
    void confirmDelete(const QString& name);
    void deleteNote(const QString& name);
    void togglePlainMarkdown();
    // The column's commands from the editor or the list; whether one was taken.
    bool takeCommand(NoteCommand command);
    bool takeShortcut(QKeyEvent* event);

    void record(ChangeRecord record);
    // While a file operation is under way, the step waits for it to end.
    void undo();
    void redo();
    bool canUndo() const { return !m_undoStack.isEmpty() && m_busyCount == 0; }
    bool canRedo() const { return !m_redoStack.isEmpty() && m_busyCount == 0; }
    const QList<ChangeRecord>& undoStack() const { return m_undoStack; }
    const QList<ChangeRecord>& redoStack() const { return m_redoStack; }
    // File operations under way; undo and redo wait for them. Showing another folder counts too.
    int busyCount() const { return m_busyCount; }
    void busyBegan() { ++m_busyCount; }
    void busyEnded();

private:
    void takeWaitingSteps();
    void revert(const ChangeRecord& record, std::function<void(ChangeRecord)> then);
    void revertFavorites(const ChangeRecord& record, const QList<FileChange>& changes);
    NoteEditor& editor() const;
    NotesListView& listView() const;
    void showError(const QString& text);
    void hideStatus();
    void usage(const QString& event, const UsageLog::Fields& fields = {});

    Column& m_column;
    Services m_services;
    QPointer<NotesColumnView> m_view;
    QList<ChangeRecord> m_undoStack;
    QList<ChangeRecord> m_redoStack;
    int m_busyCount = 0;
    // Undo (true) and redo asked for while busy, in order.
    QList<bool> m_waitingSteps;
};

} // namespace brindlet
