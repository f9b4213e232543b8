/*
 * Brings key events and stored shortcuts into one form, a key name plus modifiers, and turns that
 * form into a Qt key combination or the text the user reads. Matching and recording both take an
 * event's name from keyOf(), so they agree on what a key is called. The space bar is " " in a
 * KeyCombo but "space" in a ShortcutKey, and the crossings in both directions convert it. Display
 * asks keyCombination() for the Qt key first, then looks for Qt's own word for it.
 */
#include "core/Text/KeyCombo.h"

#include "core/Settings/ShortcutKey.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>
#include <array>
#include <utility>

namespace brindlet {
namespace {

// One row of the tables below: `name` is the key name used in KeyCombo for the first two, and the
// source text of a Qt translation for keyWords.
struct NamedKey {
    int qtKey;
    const char* name;
};

// Keys named by their Qt key; the event's own key code stands in for the virtual key codes the
// names were first defined by, so Enter and Back-Tab fold into "return" and "tab".
constexpr std::array namedKeys{
    NamedKey{Qt::Key_Up, "up"},
    NamedKey{Qt::Key_Down, "down"},
    NamedKey{Qt::Key_Left, "left"},
    NamedKey{Qt::Key_Right, "right"},
    NamedKey{Qt::Key_Return, "return"},
    NamedKey{Qt::Key_Enter, "return"},
    NamedKey{Qt::Key_Tab, "tab"},
    NamedKey{Qt::Key_Backtab, "tab"},
    NamedKey{Qt::Key_PageUp, "pageup"},
    NamedKey{Qt::Key_PageDown, "pagedown"},
    NamedKey{Qt::Key_Backspace, "delete"},
    NamedKey{Qt::Key_Escape, "escape"},
};

// The key a name stands for, for key sequences; Enter and Back-Tab are never produced.
constexpr std::array qtKeysByName{
    NamedKey{Qt::Key_Up, "up"},
    NamedKey{Qt::Key_Down, "down"},
    NamedKey{Qt::Key_Left, "left"},
    NamedKey{Qt::Key_Right, "right"},
    NamedKey{Qt::Key_Return, "return"},
    NamedKey{Qt::Key_Tab, "tab"},
    NamedKey{Qt::Key_PageUp, "pageup"},
    NamedKey{Qt::Key_PageDown, "pagedown"},
    NamedKey{Qt::Key_Backspace, "delete"},
    NamedKey{Qt::Key_Escape, "escape"},
    NamedKey{Qt::Key_Space, " "},
};

// Qt's own words for these keys, in its "QShortcut" translation context, so the text reads
// exactly as QKeySequence::toString(QKeySequence::NativeText) would.
constexpr std::array keyWords{
    NamedKey{Qt::Key_Up, QT_TRANSLATE_NOOP("QShortcut", "Up")},
    NamedKey{Qt::Key_Down, QT_TRANSLATE_NOOP("QShortcut", "Down")},
    NamedKey{Qt::Key_Left, QT_TRANSLATE_NOOP("QShortcut", "Left")},
    NamedKey{Qt::Key_Right, QT_TRANSLATE_NOOP("QShortcut", "Right")},
    NamedKey{Qt::Key_Return, QT_TRANSLATE_NOOP("QShortcut", "Return")},
    NamedKey{Qt::Key_Tab, QT_TRANSLATE_NOOP("QShortcut", "Tab")},
    NamedKey{Qt::Key_PageUp, QT_TRANSLATE_NOOP("QShortcut", "PgUp")},
    NamedKey{Qt::Key_PageDown, QT_TRANSLATE_NOOP("QShortcut", "PgDown")},
    NamedKey{Qt::Key_Backspace, QT_TRANSLATE_NOOP("QShortcut", "Backspace")},
    NamedKey{Qt::Key_Escape, QT_TRANSLATE_NOOP("QShortcut", "Esc")},
    NamedKey{Qt::Key_Space, QT_TRANSLATE_NOOP("QShortcut", "Space")},
};

Qt::KeyboardModifiers modifiersOf(const ShortcutKey& shortcut) {
    Qt::KeyboardModifiers flags;
    flags.setFlag(Qt::ControlModifier, shortcut.command);
    flags.setFlag(Qt::AltModifier, shortcut.option);
    flags.setFlag(Qt::ShiftModifier, shortcut.shift);
    flags.setFlag(Qt::MetaModifier, shortcut.control);
    return flags;
}

// Looked up at each call, so the words follow the translators installed at that moment; without a
// translation the source word itself comes back.
QString shortcutWord(const char* word) {
    return QCoreApplication::translate("QShortcut", word);
}

} // namespace

// The flags are masked here because matches() compares modifiers for equality: a stray keypad flag
// would keep the combination from ever matching.
KeyCombo::KeyCombo(QString keyName, Qt::KeyboardModifiers flags)
    : key(std::move(keyName)), modifiers(KeyPress::shortcutModifiers(flags)) {}

KeyCombo::KeyCombo(const ShortcutKey& shortcut)
    : key(shortcut.key == u"space" ? QStringLiteral(" ") : shortcut.key), modifiers(modifiersOf(shortcut)) {}

// The table goes first, since keys such as Return or Escape can carry control characters as their
// text. Empty when the key is not in the table and the event has no text.
QString KeyCombo::keyOf(const KeyPress& event) {
    for (const NamedKey& named : namedKeys) {
        if (event.key == named.qtKey)
            return QString::fromLatin1(named.name);
    }
    // Preferred because held modifiers can change the event's own text: on a US layout Shift+1
    // types "!", but the key is still named "1".
    if (!event.unmodifiedText.isEmpty())
        return event.unmodifiedText.toLower();
    return event.text.toLower();
}

std::optional<ShortcutKey> KeyCombo::shortcutKey(const KeyPress& event) {
    QString name = keyOf(event);
    if (name == u" ")
        name = QStringLiteral("space");
    if (name.isEmpty())
        return std::nullopt;
    // The size counts UTF-16 units, so a single unit is taken as it is, while anything longer must
    // be a name ShortcutKey can parse.
    if (name.size() > 1 && !ShortcutKey::fromString(name))
        return std::nullopt;
    const Qt::KeyboardModifiers flags = event.modifiers;
    // The order of these flags is command, shift, option, control; all four are plain booleans, so
    // a swapped pair would still compile.
    return ShortcutKey(name, flags.testFlag(Qt::ControlModifier), flags.testFlag(Qt::ShiftModifier),
                       flags.testFlag(Qt::AltModifier), flags.testFlag(Qt::MetaModifier));
}

// Modifiers must be equal, not merely contained: Ctrl+Shift+V does not match a combination for
// Ctrl+V. Key releases never match.
bool KeyCombo::matches(const KeyPress& event) const {
    return event.isKeyDown && KeyPress::shortcutModifiers(event.modifiers) == modifiers &&
           keyOf(event) == key;
}

std::optional<QKeyCombination> KeyCombo::keyCombination() const {
    const auto modifierFlags = Qt::KeyboardModifiers(modifiers);
    for (const NamedKey& named : qtKeysByName) {
        if (key == QLatin1String(named.name))
            return QKeyCombination(modifierFlags, Qt::Key(named.qtKey));
    }
    // Counted in code points, so a character stored as a surrogate pair still counts as one. An
    // empty key or a text of several characters gives nothing; "v" becomes 0x56, which is
    // Qt::Key_V.
    const QList<uint> points = key.toUcs4();
    if (points.size() != 1)
        return std::nullopt;
    // Qt names letter keys by their upper-case form.
    const char32_t point = QChar::toUpper(char32_t(points.front()));
    return QKeyCombination(modifierFlags, Qt::Key(point));
}

QString KeyCombo::symbol() const {
    QString text;
    const auto add = [&text](const char* word) {
        text += shortcutWord(word);
        text += u'+';
    };
    // Meta, Ctrl, Alt, Shift is the order in which QKeySequence writes them outside macOS.
    if (modifiers.testFlag(Qt::MetaModifier))
        add(QT_TRANSLATE_NOOP("QShortcut", "Meta"));
    if (modifiers.testFlag(Qt::ControlModifier))
        add(QT_TRANSLATE_NOOP("QShortcut", "Ctrl"));
    if (modifiers.testFlag(Qt::AltModifier))
        add(QT_TRANSLATE_NOOP("QShortcut", "Alt"));
    if (modifiers.testFlag(Qt::ShiftModifier))
        add(QT_TRANSLATE_NOOP("QShortcut", "Shift"));
    const std::optional<QKeyCombination> combination = keyCombination();
    if (combination) {
        for (const NamedKey& word : keyWords) {
            if (combination->key() == word.qtKey)
                return text + shortcutWord(word.name);
        }
        // A key without a word of its own has its upper-case code point as key code, so "v" with
        // Ctrl reads "Ctrl+V".
        const char32_t point = char32_t(combination->key());
        return text.append(QStringView(QChar::fromUcs4(point)));
    }
    // Reached when no single Qt key fits, so the whole name is shown.
    return text + key.toUpper();
}

QDebug operator<<(QDebug debug, const KeyCombo& combo) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "KeyCombo(" << combo.key << ", " << combo.modifiers << ')';
    return debug;
}

} // namespace brindlet
