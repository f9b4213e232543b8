#pragma once

#include <QPointF>
#include <functional>

class QAbstractButton;
class QMouseEvent;

namespace brindlet {

// Where a sidebar icon was pressed, for the drag that may follow.
struct SidebarPress {
    QPointF global;
    QPointF inParent; // in the coordinates of the button's parent (the sidebar)
    Qt::KeyboardModifiers modifiers;
};

// A button's drag handler: runs on a left mouse-down and later answers through `done` whether a
// drag took place (false: the button performs an ordinary click). Drags follow the pointer by
// events, so the answer may come long after the press, or before the handler returns.
using SidebarDragHandler =
    std::function<void(const SidebarPress& press, std::function<void(bool dragged)> done)>;

// The press handling shared by the sidebar's buttons: while a handler follows the press, the
// button neither tracks nor clicks by itself.
class PressDrag {
public:
    SidebarDragHandler handler;

    // True when the handler took the press (the button skips its own press handling).
    bool press(QAbstractButton& button, QMouseEvent& event);
    // True while a handler follows the press: the button ignores moves and the release.
    bool isFollowing() const { return m_following; }

private:
    bool m_following = false;
    unsigned m_generation = 0;
};

} // namespace brindlet
