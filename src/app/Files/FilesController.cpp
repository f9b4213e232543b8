#include "app/Files/FilesController.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Environment/ServiceTrace.h"

namespace brindlet {

FilesController::FilesController(ServiceTrace& trace)
    : StandInContent(trace, ColumnID::files, ColumnInfo::of(ColumnID::files).title) {
    trace.note(QStringLiteral("files.make"));
}

void FilesController::textSizeChanged() {
    trace().note(QStringLiteral("files.textSizeChanged"));
}

void FilesController::emptyThumbnails() {
    trace().note(QStringLiteral("files.emptyThumbnails"));
}

} // namespace brindlet
