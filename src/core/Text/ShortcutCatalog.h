#pragma once

#include "core/Settings/ShortcutDefinition.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Text/ShortcutGroup.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace brindlet {

// Every keyboard shortcut the user can see and change, grouped as the Shortcuts pane shows them.
// Built on first use, with the language current then. Main thread only.
namespace ShortcutCatalog {

// A key from its name and a text of modifier glyphs: ⌘ command, ⇧ shift, ⌥ option, ⌃ control
// (order and other characters do not matter).
ShortcutKey k(const QString& key, QStringView glyphs);

const QList<ShortcutGroup>& groups();
// Every row of every group, in group order and then row order.
const QList<ShortcutDefinition>& all();
// The first definition with this id.
std::optional<ShortcutDefinition> definition(QStringView id);

} // namespace ShortcutCatalog

} // namespace brindlet
