#include "app/Notes/NotesController.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Environment/ServiceTrace.h"
#include "app/System/Await.h"

namespace brindlet {

NotesController::NotesController(ServiceTrace& trace)
    : StandInContent(trace, ColumnID::notes, ColumnInfo::of(ColumnID::notes).title) {
    trace.note(QStringLiteral("notes.make"));
}

QFuture<SaveResult> NotesController::checkpointForTermination() {
    trace().note(QStringLiteral("notes.checkpoint"));
    return readyFuture<SaveResult>({});
}

QFuture<SaveResult> NotesController::flush() {
    trace().note(QStringLiteral("notes.flush"));
    return readyFuture<SaveResult>({});
}

void NotesController::saveOpenNote() {
    trace().note(QStringLiteral("notes.saveOpenNote"));
}

void NotesController::search(const QString& text) {
    trace().note(QStringLiteral("notes.search ") + text);
}

void NotesController::newNote(const QString& text) {
    trace().note(QStringLiteral("notes.newNote ") + text);
}

void NotesController::textSizeChanged() {
    trace().note(QStringLiteral("notes.textSizeChanged"));
}

void NotesController::reloadList() {
    trace().note(QStringLiteral("notes.reloadList"));
}

} // namespace brindlet
