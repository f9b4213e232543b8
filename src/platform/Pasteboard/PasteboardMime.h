#pragma once

#include "platform/Pasteboard/Pasteboard.h"

class QMimeData;

namespace brindlet {

// Contents as QClipboard takes them. A colour goes in as a QColor, since Qt renders
// "application/x-color" itself from the colour data.
QMimeData* mimeDataOf(const Pasteboard::Contents& contents);

} // namespace brindlet
