#pragma once

#include "core/Text/KeyPress.h"

#include <QKeyCombination>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

struct ShortcutKey;

// A pressed key: its name plus the four shortcut modifiers. Names are "up", "down", "left",
// "right", "return", "tab", "pageup", "pagedown", "delete", "escape", a single space for the
// space bar, and otherwise the lower-cased text the key types without modifiers.
// Stored shortcuts name modifiers as on the other platform: command is Ctrl, option Alt,
// control Meta (Super), shift Shift.
struct KeyCombo {
    QString key;
    Qt::KeyboardModifiers modifiers;

    KeyCombo() = default;
    KeyCombo(QString keyName, Qt::KeyboardModifiers flags);
    explicit KeyCombo(const ShortcutKey& shortcut);

    // The name of an event's key in the vocabulary above.
    static QString keyOf(const KeyPress& event);
    // The shortcut key an event presses (used while recording a new key), or nothing.
    static std::optional<ShortcutKey> shortcutKey(const KeyPress& event);

    bool matches(const KeyPress& event) const;

    // The key as Qt knows it, for key sequences and menu shortcuts; nothing for a key Qt cannot
    // name with one key code.
    std::optional<QKeyCombination> keyCombination() const;
    // What the user reads, in Qt's native key-sequence words ("Ctrl+Shift+V").
    QString symbol() const;

    friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

QDebug operator<<(QDebug debug, const KeyCombo& combo);

} // namespace brindlet
