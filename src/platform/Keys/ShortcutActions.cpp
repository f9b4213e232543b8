/*
 * Puts the current key of a shortcut id on a menu action.
 */
#include "platform/Keys/ShortcutActions.h"

#include "core/Text/KeyCombo.h"
#include "core/Text/Shortcuts.h"

#include <QAction>
#include <QKeySequence>

namespace brindlet::ShortcutActions {

QAction* showsShortcut(QAction* action, QStringView id) {
    const std::optional<ShortcutKey> key = Shortcuts::currentKey(id);
    const std::optional<QKeyCombination> combination = key ? KeyCombo(*key).keyCombination() : std::nullopt;
    // A key without a Qt combination ends up like a missing one: the empty sequence clears the
    // shortcut the action had.
    action->setShortcut(combination ? QKeySequence(*combination) : QKeySequence());
    return action;
}

} // namespace brindlet::ShortcutActions
