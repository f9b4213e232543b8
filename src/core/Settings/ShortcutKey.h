#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class QDebug;

namespace brindlet {

// One key with its modifiers. The modifiers keep the stored names (command, option, control,
// shift); on Linux command is Ctrl, option Alt and control Meta (Super).
struct ShortcutKey {
    // Always lower case: a single character, or one of namedKeys().
    QString key;
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;

    ShortcutKey() = default;
    // The key name is lower-cased on the way in.
    explicit ShortcutKey(const QString& key, bool command = false, bool shift = false, bool option = false,
                         bool control = false);

    // "up", "down", "left", "right", "return", "tab", "space", "delete", "escape", "pageup",
    // "pagedown": the only key names longer than one character.
    static const QStringList& namedKeys();

    // Reads the text form ("shift+command+v"); case and the order of the modifier words do not
    // matter. Nothing for an unknown word, an unknown key name or a text without a key.
    static std::optional<ShortcutKey> fromString(QStringView text);

    // The text form: the set modifiers in the order control, option, shift, command, then the key,
    // joined by "+".
    QString string() const;
    // What the user reads, in Qt's native key-sequence words ("Ctrl+Shift+V").
    QString symbol() const;
    // Command, option or control is set; Shift alone does not count.
    bool hasCommandModifier() const { return command || option || control; }

    friend bool operator==(const ShortcutKey&, const ShortcutKey&) = default;
};

size_t qHash(const ShortcutKey& key, size_t seed = 0);

QDebug operator<<(QDebug debug, const ShortcutKey& key);

} // namespace brindlet
