#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// Where a shortcut works: system-wide, anywhere in the panel, or only in one tool's column.
enum class ShortcutScope { global, panel, files, notes, calendar, pages };

template <> struct SettingEnumCases<ShortcutScope> {
    static constexpr const char* typeName = "ShortcutScope";
    static constexpr std::array cases{
        std::pair{ShortcutScope::global, "global"},     std::pair{ShortcutScope::panel, "panel"},
        std::pair{ShortcutScope::files, "files"},       std::pair{ShortcutScope::notes, "notes"},
        std::pair{ShortcutScope::calendar, "calendar"}, std::pair{ShortcutScope::pages, "pages"},
    };
};

// Whether a key used in one scope collides with the same key in the other: either is global, both
// are the same, or exactly one is the panel (a panel key reaches every tool column).
constexpr bool overlaps(ShortcutScope a, ShortcutScope b) {
    return a == ShortcutScope::global || b == ShortcutScope::global || a == b ||
           ((a == ShortcutScope::panel) != (b == ShortcutScope::panel));
}

} // namespace brindlet
