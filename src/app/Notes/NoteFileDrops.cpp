/*
 * Passes a view's drag events to the closures and puts their answer back into the event. An answer
 * other than IgnoreAction is set before accepting, so the drag carries the closure's choice and
 * not the proposed action.
 */
#include "app/Notes/NoteFileDrops.h"

#include <QDragMoveEvent>
#include <QDropEvent>

namespace brindlet {

void NoteFileDrops::moved(QDragMoveEvent* event) const {
    const Qt::DropAction action =
        operation ? operation(event->mimeData(), event->modifiers()) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void NoteFileDrops::leave() const {
    if (left)
        left();
}

void NoteFileDrops::dropped(QDropEvent* event) const {
    const Qt::DropAction action = drop ? drop(event->mimeData(), event->modifiers()) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

} // namespace brindlet
