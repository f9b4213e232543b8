/*
 * Works out a shortcut's key from its catalogue definition and one process-wide set of overrides.
 * No key is cached here: each call reads the overrides afresh. hint() and matches() both go
 * through currentKey(id), so the key shown and the key accepted come from the same lookup.
 */
#include "core/Text/Shortcuts.h"

#include "core/MainThread.h"
#include "core/Settings/ShortcutRules.h"
#include "core/Text/KeyCombo.h"
#include "core/Text/ShortcutCatalog.h"

#include <QCoreApplication>

namespace brindlet::Shortcuts {
namespace {

ShortcutOverrides& current() {
    static ShortcutOverrides overrides;
    return overrides;
}

} // namespace

const ShortcutOverrides& overrides() {
    Q_ASSERT(isMainThread());
    return current();
}

void setOverrides(ShortcutOverrides overrides) {
    Q_ASSERT(isMainThread());
    // Replaces the whole set; nothing is merged from the earlier one.
    current() = std::move(overrides);
}

std::optional<ShortcutKey> currentKey(const ShortcutDefinition& definition) {
    return ShortcutRules::key(definition, overrides());
}

std::optional<ShortcutKey> currentKey(QStringView id) {
    const std::optional<ShortcutDefinition> definition = ShortcutCatalog::definition(id);
    return definition ? currentKey(*definition) : std::nullopt;
}

QString hint(QStringView id) {
    const std::optional<ShortcutKey> key = currentKey(id);
    return key ? QStringLiteral(" (") + key->symbol() + u')' : QString();
}

bool matches(QStringView id, const KeyPress& event) {
    const std::optional<ShortcutKey> key = currentKey(id);
    return key && KeyCombo(*key).matches(event);
}

} // namespace brindlet::Shortcuts
