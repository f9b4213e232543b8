#include "app/Files/FilesController.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Files/FolderAccess.h"
#include "app/Files/ThumbnailCache.h"

namespace brindlet {

FilesController::FilesController(ServiceTrace& trace)
    : StandInContent(trace, ColumnID::files, ColumnInfo::of(ColumnID::files).title),
      m_access(std::make_unique<FolderAccess>()), m_thumbnails(std::make_unique<ThumbnailCache>()) {
    trace.note(QStringLiteral("files.make"));
}

FilesController::~FilesController() = default;

void FilesController::textSizeChanged() {
    trace().note(QStringLiteral("files.textSizeChanged"));
}

void FilesController::emptyThumbnails() {
    trace().note(QStringLiteral("files.emptyThumbnails"));
    m_thumbnails->empty();
}

} // namespace brindlet
