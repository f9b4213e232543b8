#pragma once

#include <QPoint>

class QAction;
class QMenu;

namespace brindlet {

// The test mode's headless switch: pop-up menus are recorded instead of shown, staying windows
// stay where they are put, and windows are made without animations. Set once at start, before
// any window or menu exists. Main thread only.
namespace Headless {
bool isOn();
void setOn(bool on);

// Pops the menu up at a global position (with `positioning` under the pointer, when given) and
// answers the chosen action. Headless, nothing is shown: the line "menu: " and the titles of the
// menu's own items (separators left out) joined by ", " go to the dialog record, and no action
// runs.
QAction* popUpUnlessHeadless(QMenu& menu, const QPoint& globalPosition, QAction* positioning = nullptr);
} // namespace Headless

} // namespace brindlet
