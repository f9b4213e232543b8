#pragma once

#include "core/Settings/ShortcutDefinition.h"
#include "core/Settings/ShortcutOverrides.h"

#include <QString>

namespace brindlet {

// The Shortcuts pane's search: by the words of a shortcut's title, else by its current keys.
namespace ShortcutSearch {

// Words split at spaces and "+", case folded. No words match everything. When every word occurs in
// the title, the shortcut matches; otherwise "ctrl"/"cmd", "alt"/"opt", "shift" and "super"/"meta"
// name modifiers the current key must hold, and every other word must occur in its key's name. A
// shortcut without a key never matches by keys.
bool matches(const ShortcutDefinition& definition, const QString& query, const ShortcutOverrides& overrides);

} // namespace ShortcutSearch

} // namespace brindlet
