#pragma once

#include "app/Environment/StandInContent.h"

namespace brindlet {

// The Files column's content.
class FilesController : public StandInContent {
public:
    explicit FilesController(ServiceTrace& trace);
    void textSizeChanged();
    // Empties the thumbnails kept in memory.
    void emptyThumbnails();
};

} // namespace brindlet
