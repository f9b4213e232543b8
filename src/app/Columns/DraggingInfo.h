#pragma once

#include <QPointF>
#include <QStringList>
#include <Qt>

class QDropEvent;
class QMimeData;
class QObject;

namespace brindlet {

// What a drag over a column's header carries, handed to the column's content. The pointers live
// only as long as the event they came from; contents must not keep them.
struct DraggingInfo {
    const QMimeData* mimeData = nullptr; // null once the drag has left or ended
    Qt::DropActions possibleActions = Qt::IgnoreAction;
    Qt::DropAction proposedAction = Qt::IgnoreAction;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QObject* source = nullptr; // the dragging widget when it is ours
    QPointF position;          // in the receiving view's coordinates

    static DraggingInfo from(const QDropEvent& event);
    // Whether the drag carries at least one of the types (false without data).
    static bool carriesAny(const QMimeData* data, const QStringList& types);
};

} // namespace brindlet
