#pragma once

#include "app/Environment/StandInContent.h"
#include "app/Notes/Editor/NoteEditor.h"
#include "app/System/SaveError.h"

#include <QFuture>
#include <QStringList>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class Dialogs;
class FolderEvents;
class NoteEditorView;
class NotesLibrary;
class OpenNote;
class SettingsStore;
struct NoteFileContents;

// The notes column's content: for now one open note in the editor, with the real notes library
// loaded behind it.
class NotesController : public StandInContent {
public:
    struct Services {
        ServiceTrace& trace;
        SettingsStore& settings;
        Clock& clock;
        Dialogs& dialogs;
        bool testMode = false;
        // The editor page's transport; QtWebEngine unless a test gives another.
        NoteEditor::PageMaker page = {};
    };

    NotesController(Services services, const QString& dataFolder, const QString& bundleIdentifier);
    ~NotesController() override;

    NotesLibrary& library() { return *m_library; }
    NoteEditorView& editorView() { return *m_editorView; }
    OpenNote* openNote() const { return m_openNote.get(); }
    // In test mode, what the column would have handed to another application.
    const QStringList& lastOpened() const { return m_lastOpened; }

    // Writes a recovery checkpoint of every open note.
    QFuture<SaveResult> checkpointForTermination();
    // Saves every open note now.
    QFuture<SaveResult> flush();
    // The file name of the note open in the editor, or nothing.
    std::optional<QString> openNoteFileName() const;
    // Queues a save of the open note.
    void saveOpenNote();
    void search(const QString& text);
    void newNote(const QString& text);
    void textSizeChanged();
    // Reloads the note list and selects the open note again.
    void reloadList();
    // Shows the tab the settings select (a profile may have changed it).
    void showSelectedTab();
    void openLink(const QString& link);

private:
    void configureEditor();
    void openFirstNote();
    void open(const std::optional<QString>& path, const std::optional<NoteFileContents>& contents);
    void attach(std::unique_ptr<OpenNote> note);
    void libraryChanged();
    void openOutside(const QUrl& url);

    Services m_services;
    std::unique_ptr<FolderEvents> m_events; // outlives the library's watcher
    std::unique_ptr<NotesLibrary> m_library;
    NoteEditorView* m_editorView = nullptr; // the content's view
    std::unique_ptr<OpenNote> m_openNote;
    bool m_opening = false;
    QStringList m_lastOpened;
};

} // namespace brindlet
