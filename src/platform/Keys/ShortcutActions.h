#pragma once

#include <QStringView>

class QAction;

namespace brindlet {

namespace ShortcutActions {
// Gives a menu action the current key of a shortcut id, or no key when the id is unknown or the
// shortcut has none now. Answers the action.
QAction* showsShortcut(QAction* action, QStringView id);
} // namespace ShortcutActions

} // namespace brindlet
