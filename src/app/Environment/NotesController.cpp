/*
 * Stands in for the notes column's content and writes each request to the trace. The two saving
 * calls return futures that are already finished with a default SaveResult, so a caller can wait
 * on them without delay.
 */
#include "app/Environment/NotesController.h"

#include "app/AppController.h"
#include "app/System/Await.h"

namespace brindlet {

NotesController::NotesController(AppController& app) : StandInContent(app, ColumnID::notes) {
    app.trace().note(QStringLiteral("notes.make"));
}

QFuture<SaveResult> NotesController::checkpointForTermination() {
    app().trace().note(QStringLiteral("notes.checkpoint"));
    return readyFuture<SaveResult>({});
}

QFuture<SaveResult> NotesController::flush() {
    app().trace().note(QStringLiteral("notes.flush"));
    return readyFuture<SaveResult>({});
}

void NotesController::saveOpenNote() {
    app().trace().note(QStringLiteral("notes.saveOpenNote"));
}

void NotesController::search(const QString& text) {
    // The text follows the name after a space, so searching for "milk" is noted as "notes.search
    // milk"; newNote does likewise.
    app().trace().note(QStringLiteral("notes.search ") + text);
}

void NotesController::newNote(const QString& text) {
    app().trace().note(QStringLiteral("notes.newNote ") + text);
}

void NotesController::textSizeChanged() {
    app().trace().note(QStringLiteral("notes.textSizeChanged"));
}

void NotesController::reloadList() {
    app().trace().note(QStringLiteral("notes.reloadList"));
}

} // namespace brindlet
