#pragma once

#include "app/Columns/ColumnContent.h"
#include "app/Notes/ChangeRecord.h"
#include "app/Notes/Editor/NoteEditor.h"
#include "app/Notes/NoteFileError.h"
#include "app/Notes/NoteListEntry.h"
#include "app/Notes/NoteSession.h"
#include "app/Notes/NotesActions.h"
#include "app/Notes/NotesListController.h"
#include "app/Notes/NotesWebTabs.h"
#include "app/System/SaveError.h"
#include "core/Notes/NoteFileContents.h"
#include "core/Settings/NotesWebApp.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Storage/UsageLog.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace brindlet {

class AppLanguage;
class ClipboardWriter;
class Clock;
class Dialogs;
class FolderEvents;
class NoteEditorView;
class NotesColumnView;
class NotesLibrary;
class NotesListView;
class NotesWebArea;
class OpenNote;
class PageView;
class ServerSignIns;
class ServiceTrace;
class SettingsStore;
class Trash;
class VolumeFacts;

// The notes column: the list of the shown folder's notes beside (or instead of) the open note, and
// its tabs. Holds the column's parts together: the rows and their search (NotesListController),
// the open note and the notes left before it (NoteSession), what the user does to notes with its
// undo (NotesActions) and the web app tabs (NotesWebTabs). Main thread only.
class NotesController final : public QObject,
                              public ColumnContent,
                              private NotesListController::Column,
                              private NoteSession::Column,
                              private NotesActions::Column {
    Q_OBJECT

public:
    struct Services {
        ServiceTrace& trace;
        SettingsStore& settings;
        Clock& clock;
        Dialogs& dialogs;
        // No menu pops up and no drag starts in the list: the titles of its menus are kept.
        bool headless = false;
        // The editor page's transport; QtWebEngine unless a test gives another.
        NoteEditor::PageMaker page = {};
        std::function<void(const QString& event, const UsageLog::Fields&)> usage = {};
        // Holds the panel open while a dialog of the column runs (true), and lets it go.
        std::function<void(bool)> holdModal = {};
        // Shows files in the file manager; opens addresses and files in other applications,
        // answering whether anything opened.
        std::function<void(const QList<QUrl>&)> reveal = {};
        std::function<bool(const QUrl&)> openOutside = {};
        // Closes the panel, when it is not closed, as another application takes over.
        std::function<void()> stepAside = {};
        // Puts text on the clipboard without it entering the clipboard history.
        ClipboardWriter* clipboard = nullptr;
        // Note reads, whole or up to a limit (NoteFile::read unless a test delays or fails them).
        std::function<std::expected<NoteFileContents, NoteFileError>(const QString& path,
                                                                     std::optional<qint64> limit)>
            readFile = {};
        // Runs a search of the notes off the main thread; on the pool unless a test holds it back.
        std::function<QFuture<QList<NoteListEntry>>(std::function<QList<NoteListEntry>()>)> runSearch = {};
        // The Trash of note files; the desktop's unless a test gives another.
        std::shared_ptr<Trash> trash = {};
        // Which volume a path is on; the local file system's unless a test gives another.
        std::shared_ptr<const VolumeFacts> volumes = {};
        // The drop highlight over the column's card with its label (none hides it), and its end.
        std::function<void(const std::optional<QString>& label, bool refused)> dropHover = {};
        std::function<void()> dropEnded = {};
        // A note is dragged out of the list: the panel holds open and steps aside once the
        // pointer leaves it, until the drag ends.
        std::function<void()> dragOutBegan = {};
        std::function<void()> dragOutEnded = {};
        // The page of a notes web app, in the default website data store.
        std::function<std::unique_ptr<PageView>()> makeWebView = {};
        // Answers web servers' sign-in requests in that page; none refuses them.
        ServerSignIns* signIns = nullptr;
        // Asks whether a web app's page may open a link in another app (target, the page's
        // address, whether "always allow" may be offered).
        std::function<bool(const QUrl&, const std::optional<QUrl>&, bool)> askAppLink = {};
        // Whether web tabs load their pages; otherwise each shows its address.
        bool loadsWebPages = true;
    };

    static inline const QString notesTabID = QStringLiteral("notes");
    static constexpr int undoDepth = NotesActions::undoDepth;

    // `language` is the one installed at start: the welcome note is written in the language the
    // application speaks, not in one chosen for after a restart.
    NotesController(Services services, const QString& dataFolder,
                    std::shared_ptr<const AppLanguage> language);
    ~NotesController() override;

    // ColumnContent.
    QWidget* view() override;
    QString title() const override;
    QList<HeaderTab> tabs() const override;
    std::optional<QString> selectedTab() const override;
    QList<HeaderButton> buttons() const override;
    void selectTab(const QString& id) override;
    std::unique_ptr<QMenu> menu(const QString& tabId) override;
    std::optional<int> firstMovableTab() const override { return 1; }
    void moveTab(const QString& id, int index) override;
    std::optional<NewTabTitles> newTabTitles() const override;
    void newTab(QWidget* from) override;
    QWidget* preferredFocusWidget() const override;

    NotesLibrary& library() { return *m_library; }
    NotesColumnView& columnView() const;
    NoteEditorView& editorView() const;
    NotesListView& listView() const;
    NoteEditor& editor() const;
    OpenNote* openNote() const { return m_session->note().get(); }
    // Work under way that holds the panel (imports, drops, deletes); and the undo history.
    int busyCount() const { return m_actions->busyCount(); }
    const QList<ChangeRecord>& undoStack() const { return m_actions->undoStack(); }
    const QList<ChangeRecord>& redoStack() const { return m_actions->redoStack(); }
    bool isSearching() const { return m_list->isSearching(); }
    bool showsListAlone() const { return m_showsListAlone; }
    qsizetype cachedEntries() const { return m_list->cachedEntries(); }
    // Notes left whose text is not known to be safe yet.
    qsizetype pendingNotes() const { return m_session->pendingNotes(); }
    // Ends when every leaving begun so far has ended.
    QFuture<void> leavingDone() const { return m_session->leavingDone(); }

    // Tabs.
    bool isFolderTab(const QString& id) const;
    void showSelectedTab();
    void addFolderTab();
    void addFolderTab(const QString& path);
    void removeFolderTab(const QString& id);
    void locateFolder();
    void showFolderInFileManager(const QString& id);

    // Web app tabs.
    QList<NotesWebApp> webApps() const { return m_web->apps(); }
    // The custom web app's address, when it is one that can be loaded.
    std::optional<QUrl> customAddress() const { return m_web->customAddress(); }
    // Made when a web app tab is first shown, then kept.
    NotesWebArea* webArea() const { return m_web ? m_web->area() : nullptr; }
    bool showsWebApp() const override { return m_web && m_web->isShown(); }

    // The list.
    void rebuildList();
    void openFirstBesideList();
    void showList();
    void textSizeChanged();
    // After a change of the look: the rows drawn anew, the open note selected again.
    void reloadList();

    // Search.
    void beginSearch();
    void search(const QString& text);
    void exitSearch();

    // Notes.
    void open(const QString& name, bool focusEditor);
    void newNote(const QString& text) { m_actions->newNote(text); }
    QStringList importableFiles(const QMimeData* data) const { return m_actions->importableFiles(data); }
    Qt::DropAction importOperation(const QStringList& files, Qt::KeyboardModifiers modifiers) const {
        return m_actions->importOperation(files, modifiers);
    }
    void importFiles(const QStringList& files, bool move) { m_actions->importFiles(files, move); }
    void openLink(const QString& link);

    // Note actions.
    void toggleFavorite(const QString& name) { m_actions->toggleFavorite(name); }
    void rename(const QString& name, const QString& typed) { m_actions->rename(name, typed); }
    void deleteNote(const QString& name) { m_actions->deleteNote(name); }
    void undo() { m_actions->undo(); }
    void redo() { m_actions->redo(); }

    // Quitting.
    QFuture<SaveResult> checkpointForTermination() { return m_session->checkpointForTermination(); }
    QFuture<SaveResult> flush() { return m_session->flush(); }
    // Queues a save of the open note (the panel closes).
    void saveOpenNote();
    // The file name of the note open in the editor, or nothing.
    std::optional<QString> openNoteFileName() const;
    // Marks every rescued note as told, so that the next start does not report them again.
    QFuture<void> markRescuesTold() { return m_session->markRescuesTold(); }
    // Ends when this start's notice of rescued notes has ended (told, or nothing to tell).
    QFuture<void> rescueNoticeDone() const { return m_session->rescueNoticeDone(); }

private:
    // Construction and wiring.
    void installViewCallbacks();
    void observeSettings();
    void configureEditor();
    void applyPlainRule();
    void showError(const QString& text);
    void hideStatus();

    // What the session and the actions ask of the column.
    void showNote(bool focusEditor) override;
    int runModal(const std::function<int()>& dialog) override;
    void outside(const QUrl& url) override;
    void revealFile(const QString& path) override;
    void copyToPasteboard(const QString& text) override;
    void usage(const QString& event, const UsageLog::Fields& fields = {}) override;

    // Web app tabs.
    void webAppsChanged();

    // Folders.
    void foldersChanged();
    void switchFolder();
    std::optional<QString> folderPathOf(const QString& id) const;

    // The list.
    void libraryChanged();

    // NotesListController::Column
    std::optional<QString> openName() const override;
    bool hasOpenNote() const override { return bool(m_session->note()); }

    void showEditor(bool focus);
    void adoptTypingAsNewNote();
    void noteOpened(const QString& name);
    void noteDiscarded();

    Services m_services;
    QString m_dataFolder;
    std::unique_ptr<FolderEvents> m_events; // outlives the library's watcher
    std::unique_ptr<NotesLibrary> m_library;
    QPointer<NotesColumnView> m_columnView;
    std::unique_ptr<NotesListController> m_list;
    std::unique_ptr<NoteSession> m_session;
    std::unique_ptr<NotesActions> m_actions;
    std::unique_ptr<NotesWebTabs> m_web;
    bool m_showsListAlone = false;
    std::vector<SettingsObservation> m_observations;
    QHash<QString, QString> m_openNoteByFolder;
    bool m_folderSwitchScheduled = false;
};

} // namespace brindlet
