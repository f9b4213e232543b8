#include "Columns/DraggingInfo.h"

#include <QDropEvent>

namespace brindlet {

DraggingInfo DraggingInfo::from(const QDropEvent& event) {
    DraggingInfo info;
    info.mimeData = event.mimeData();
    info.possibleActions = event.possibleActions();
    info.proposedAction = event.proposedAction();
    info.modifiers = event.modifiers();
    info.source = event.source();
    info.position = event.position();
    return info;
}

} // namespace brindlet
