#pragma once

#include "core/Settings/ShortcutKey.h"
#include "core/Settings/ShortcutScope.h"

#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// One shortcut the user can change, named by its stable id (the key of the user's override).
struct ShortcutDefinition {
    QString id;
    QString title; // localized
    ShortcutScope scope = ShortcutScope::panel;
    std::optional<ShortcutKey> standard; // none: no key until the user gives it one
    bool fixed = false;                  // overrides are ignored

    friend bool operator==(const ShortcutDefinition&, const ShortcutDefinition&) = default;
};

QDebug operator<<(QDebug debug, const ShortcutDefinition& definition);

} // namespace brindlet
