#pragma once

#include "core/Settings/ShortcutDefinition.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Settings/ShortcutOverrides.h"
#include "core/Text/KeyPress.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brindlet {

// The process's current shortcut keys: the catalogue under the user's overrides. Everything is
// read at the moment of the call, so a changed override applies to the very next key press.
// Main thread only.
namespace Shortcuts {

const ShortcutOverrides& overrides();
// The application controller copies "shortcuts.keys" here at start and on every change.
void setOverrides(ShortcutOverrides overrides);

std::optional<ShortcutKey> currentKey(const ShortcutDefinition& definition);
// Nothing for an id outside the catalogue or a shortcut without a key now.
std::optional<ShortcutKey> currentKey(QStringView id);
// " (Ctrl+Shift+V)" for titles and tooltips; empty when there is no key.
QString hint(QStringView id);
// Whether a key-down event presses the shortcut: exactly its modifiers and its key.
bool matches(QStringView id, const KeyPress& event);

} // namespace Shortcuts

} // namespace brindlet
