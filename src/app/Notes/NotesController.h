#pragma once

#include "app/Environment/StandInContent.h"
#include "app/System/SaveError.h"

#include <QFuture>
#include <memory>
#include <optional>

namespace brindlet {

class FolderEvents;
class NotesLibrary;
class SettingsStore;

// The notes column's content: for now the placeholder, with the real notes library loaded behind it.
class NotesController : public StandInContent {
public:
    NotesController(ServiceTrace& trace, SettingsStore& settings, const QString& dataFolder,
                    const QString& bundleIdentifier);
    ~NotesController() override;

    NotesLibrary& library() { return *m_library; }

    // Writes a recovery checkpoint of every open note.
    QFuture<SaveResult> checkpointForTermination();
    // Saves every open note now.
    QFuture<SaveResult> flush();
    // The file name of the note open in the editor, or nothing.
    std::optional<QString> openNoteFileName() const { return std::nullopt; }
    // Queues a save of the open note.
    void saveOpenNote();
    void search(const QString& text);
    void newNote(const QString& text);
    void textSizeChanged();
    // Reloads the note list and selects the open note again.
    void reloadList();

private:
    std::unique_ptr<FolderEvents> m_events; // outlives the library's watcher
    std::unique_ptr<NotesLibrary> m_library;
};

} // namespace brindlet
