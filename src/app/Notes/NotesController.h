#pragma once

#include "app/Environment/StandInContent.h"
#include "app/System/SaveError.h"

#include <QFuture>
#include <optional>

namespace brindlet {

// The notes column's content.
class NotesController : public StandInContent {
public:
    explicit NotesController(ServiceTrace& trace);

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
};

} // namespace brindlet
