#pragma once

#include "core/Settings/ShortcutDefinition.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Settings/ShortcutOverrides.h"

#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

namespace ShortcutRules {

// The ten keys no shortcut may take, in order: Ctrl+Z, Ctrl+Shift+Z, Ctrl+X, Ctrl+C, Ctrl+V,
// Ctrl+A, Ctrl+Q, Ctrl+W, Ctrl+, and Ctrl+H (command with its stored name).
const QList<ShortcutKey>& reserved();

// The effective key of a definition: its standard key when it is fixed or has no override, none
// for an empty override, else the override parsed (none when it does not parse).
std::optional<ShortcutKey> key(const ShortcutDefinition& definition, const ShortcutOverrides& overrides);

// Why the key cannot be given to the definition, as a localized message; nothing when it can.
std::optional<QString> problem(const ShortcutKey& key, const ShortcutDefinition& definition,
                               const QList<ShortcutDefinition>& among, const ShortcutOverrides& overrides);

} // namespace ShortcutRules

} // namespace brindlet
