#pragma once

#include "app/Environment/StandInContent.h"

#include <memory>

namespace brindlet {

class FolderAccess;
class ThumbnailCache;

// The Files column's content.
class FilesController : public StandInContent {
public:
    explicit FilesController(ServiceTrace& trace);
    ~FilesController() override;
    void textSizeChanged();
    // Empties the thumbnails kept in memory.
    void emptyThumbnails();

    FolderAccess& access() const { return *m_access; }
    ThumbnailCache& thumbnails() const { return *m_thumbnails; }

private:
    std::unique_ptr<FolderAccess> m_access;
    std::unique_ptr<ThumbnailCache> m_thumbnails;
};

} // namespace brindlet
