/*
 * Stands in for the files column's content, answering text size changes and requests to empty the
 * thumbnails with a trace note each.
 */
#include "app/Environment/FilesController.h"

#include "app/AppController.h"

namespace brindlet {

FilesController::FilesController(AppController& app) : StandInContent(app, ColumnID::files) {
    app.trace().note(QStringLiteral("files.make"));
}

void FilesController::textSizeChanged() {
    app().trace().note(QStringLiteral("files.textSizeChanged"));
}

void FilesController::emptyThumbnails() {
    app().trace().note(QStringLiteral("files.emptyThumbnails"));
}

} // namespace brindlet
