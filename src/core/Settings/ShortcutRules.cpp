/*
 * Works out which key a shortcut has now and whether a new key may be given to it. The check goes
 * from the modifier rule to the reserved keys to clashes with other shortcuts, and reports the
 * first reason it finds. Nothing is changed here; definitions and overrides come from the caller.
 */
#include "core/Settings/ShortcutRules.h"

#include <QCoreApplication>

namespace brindlet::ShortcutRules {

const QList<ShortcutKey>& reserved() {
    static const QList<ShortcutKey> keys{
        ShortcutKey(QStringLiteral("z"), true), ShortcutKey(QStringLiteral("z"), true, true),
        ShortcutKey(QStringLiteral("x"), true), ShortcutKey(QStringLiteral("c"), true),
        ShortcutKey(QStringLiteral("v"), true), ShortcutKey(QStringLiteral("a"), true),
        ShortcutKey(QStringLiteral("q"), true), ShortcutKey(QStringLiteral("w"), true),
        ShortcutKey(QStringLiteral(","), true), ShortcutKey(QStringLiteral("h"), true),
    };
    return keys;
}

std::optional<ShortcutKey> key(const ShortcutDefinition& definition, const ShortcutOverrides& overrides) {
    const auto entry = overrides.keys.constFind(definition.id);
    // This test comes first because the iterator may be dereferenced below only when an entry
    // exists.
    if (definition.fixed || entry == overrides.keys.cend())
        return definition.standard;
    if (entry->isEmpty())
        return std::nullopt;
    return ShortcutKey::fromString(*entry);
}

std::optional<QString> problem(const ShortcutKey& key, const ShortcutDefinition& definition,
                               const QList<ShortcutDefinition>& among, const ShortcutOverrides& overrides) {
    if (!key.hasCommandModifier() && definition.scope != ShortcutScope::files) {
        // Qt's own words for the keys that command, option and control stand for.
        return QCoreApplication::translate("ShortcutRules", "Shortcuts outside Files need %1, %2 or %3.")
            .arg(QCoreApplication::translate("QShortcut", "Ctrl"),
                 QCoreApplication::translate("QShortcut", "Alt"),
                 QCoreApplication::translate("QShortcut", "Meta"));
    }
    // The whole key is compared, modifiers included: Ctrl+C is refused here, while Ctrl+Shift+C
    // goes on to the clash check.
    if (reserved().contains(key)) {
        //: A shortcut's keys, like Ctrl+C
        return QCoreApplication::translate("ShortcutRules", "%1 belongs to the Edit menu.").arg(key.symbol());
    }
    for (const ShortcutDefinition& other : among) {
        // A shortcut does not clash with itself, and scopes that do not overlap, such as files and
        // notes, may share a key.
        if (other.id == definition.id || !overlaps(other.scope, definition.scope))
            continue;
        // Effective keys are compared, so a standard key that the user has replaced is free for
        // others; a shortcut without a key equals none.
        if (ShortcutRules::key(other, overrides) == key) {
            //: A shortcut's keys, then the name of the shortcut that has them
            return QCoreApplication::translate("ShortcutRules", "%1 is already used for “%2”.")
                .arg(key.symbol(), other.title);
        }
    }
    return std::nullopt;
}

} // namespace brindlet::ShortcutRules
