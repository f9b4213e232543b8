#pragma once

#include <Qt>
#include <functional>

class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace brindlet {

// Note files dragged onto the notes list or the column around it. The view hands its drag
// events here; the controller answers through the closures. Unset closures refuse every drag.
struct NoteFileDrops {
    // The operation a drag would get; IgnoreAction refuses it.
    std::function<Qt::DropAction(const QMimeData*, Qt::KeyboardModifiers)> operation;
    // The drop itself: the operation carried out, or IgnoreAction when nothing was taken.
    std::function<Qt::DropAction(const QMimeData*, Qt::KeyboardModifiers)> drop;
    // The drag left the view without a drop.
    std::function<void()> left;

    void moved(QDragMoveEvent* event) const;
    void leave() const;
    void dropped(QDropEvent* event) const;
};

} // namespace brindlet
