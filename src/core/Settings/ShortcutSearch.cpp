/*
 * Decides whether a shortcut fits a search text. The title is tried first and must contain all the
 * words; when it does not, the current key is worked out through ShortcutRules and the words are
 * tested against that instead. The two tests are not mixed: a word found in the title does not
 * count toward the key test.
 */
#include "core/Settings/ShortcutSearch.h"

#include "core/Settings/ShortcutRules.h"
#include "core/Text/KeyCombo.h"

#include <QRegularExpression>

namespace brindlet::ShortcutSearch {

namespace {

enum class Modifier { none, command, option, shift, control };

// The stored names: command is Ctrl, option Alt and control Meta (Super) here.
Modifier modifierNamed(const QString& word) {
    // Typed "control" stands for the Ctrl key, which is held in the command flag; the control flag
    // is reached by "super" or "meta".
    if (word == u"ctrl" || word == u"control" || word == u"cmd" || word == u"command")
        return Modifier::command;
    if (word == u"alt" || word == u"opt" || word == u"option")
        return Modifier::option;
    if (word == u"shift")
        return Modifier::shift;
    if (word == u"super" || word == u"meta")
        return Modifier::control;
    return Modifier::none;
}

bool holds(const ShortcutKey& key, Modifier modifier) {
    switch (modifier) {
    case Modifier::command:
        return key.command;
    case Modifier::option:
        return key.option;
    case Modifier::shift:
        return key.shift;
    case Modifier::control:
        return key.control;
    case Modifier::none:
        break;
    }
    return true;
}

} // namespace

bool matches(const ShortcutDefinition& definition, const QString& query, const ShortcutOverrides& overrides) {
    static const QRegularExpression separators(QStringLiteral("[\\s+]+"));
    const QStringList words = query.toLower().split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    const QString title = definition.title.toLower();
    if (std::all_of(words.cbegin(), words.cend(), [&](const QString& word) { return title.contains(word); }))
        return true;
    const std::optional<ShortcutKey> key = ShortcutRules::key(definition, overrides);
    if (!key)
        return false;
    // The key as the user reads it ("pgup", "backspace") and as it is stored ("pageup", "delete").
    const QString shown = KeyCombo(ShortcutKey(key->key)).symbol().toLower();
    // For Ctrl+Shift+V, "ctrl v" matches and "alt v" does not. Modifiers the query leaves out are
    // not held against the key, so "v" alone matches too.
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) {
        const Modifier modifier = modifierNamed(word);
        if (modifier != Modifier::none)
            return holds(*key, modifier);
        return shown.contains(word) || key->key.contains(word);
    });
}

} // namespace brindlet::ShortcutSearch
