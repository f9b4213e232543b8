/*
 * Converts a key with its modifiers between the stored text, such as "shift+command+v", and the
 * key name and four flags held in memory. Reading takes the modifier words in any order while
 * writing uses one fixed order, so equal keys give equal text. Both directions share the same four
 * words, so changing one would make texts already stored with it unreadable.
 */
#include "core/Settings/ShortcutKey.h"

#include "core/Text/KeyCombo.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>
#include <QHashFunctions>
#include <QSet>

namespace brindlet {
namespace {

const QString commandWord = QStringLiteral("command");
const QString shiftWord = QStringLiteral("shift");
const QString optionWord = QStringLiteral("option");
const QString controlWord = QStringLiteral("control");

} // namespace

ShortcutKey::ShortcutKey(const QString& key, bool command, bool shift, bool option, bool control)
    : key(key.toLower()), command(command), shift(shift), option(option), control(control) {}

const QStringList& ShortcutKey::namedKeys() {
    static const QStringList names{
        QStringLiteral("up"),     QStringLiteral("down"),     QStringLiteral("left"),
        QStringLiteral("right"),  QStringLiteral("return"),   QStringLiteral("tab"),
        QStringLiteral("space"),  QStringLiteral("delete"),   QStringLiteral("escape"),
        QStringLiteral("pageup"), QStringLiteral("pagedown"),
    };
    return names;
}

std::optional<ShortcutKey> ShortcutKey::fromString(QStringView text) {
    const QString lowered = text.toString().toLower();
    // Empty pieces are dropped, so "command++v" reads like "command+v", and a text of plus signs
    // alone leaves no piece and gives nothing.
    const QStringList pieces = lowered.split(u'+', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QString& key = pieces.last();
    if (UserCharacters::count(key) > 1 && !namedKeys().contains(key))
        return std::nullopt;
    // All pieces but the last are modifiers, and the set merges repeats: "shift+shift+a" reads as
    // Shift+A. With a single piece the set is empty and the key has no modifiers.
    const QSet<QString> words(pieces.cbegin(), std::prev(pieces.cend()));
    for (const QString& word : words) {
        if (word != commandWord && word != shiftWord && word != optionWord && word != controlWord)
            return std::nullopt;
    }
    return ShortcutKey(key, words.contains(commandWord), words.contains(shiftWord),
                       words.contains(optionWord), words.contains(controlWord));
}

QString ShortcutKey::string() const {
    QStringList pieces;
    if (control)
        pieces.append(controlWord);
    if (option)
        pieces.append(optionWord);
    if (shift)
        pieces.append(shiftWord);
    if (command)
        pieces.append(commandWord);
    pieces.append(key);
    return pieces.join(u'+');
}

QString ShortcutKey::symbol() const {
    return KeyCombo(*this).symbol();
}

size_t qHash(const ShortcutKey& key, size_t seed) {
    // Takes in the same five fields as the defaulted equality, so equal keys hash alike.
    return qHashMulti(seed, key.key, key.command, key.shift, key.option, key.control);
}

QDebug operator<<(QDebug debug, const ShortcutKey& key) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "ShortcutKey(" << key.key;
    for (const auto& [on, name] : {std::pair{key.command, "command"}, std::pair{key.shift, "shift"},
                                   std::pair{key.option, "option"}, std::pair{key.control, "control"}})
        if (on)
            debug << ", " << name;
    debug << ')';
    return debug;
}

} // namespace brindlet
