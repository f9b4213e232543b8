/*
 * Copies what a column's content needs out of a Qt drop event, with the data and source as
 * borrowed pointers, and checks the data for wanted formats.
 */
#include "app/Columns/DraggingInfo.h"

#include <QDropEvent>
#include <QMimeData>
#include <algorithm>

namespace brindlet {

// Also takes drag enter and move events, which derive from QDropEvent.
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

bool DraggingInfo::carriesAny(const QMimeData* data, const QStringList& types) {
    return data && std::ranges::any_of(types, [data](const QString& type) { return data->hasFormat(type); });
}

} // namespace brindlet
