#pragma once

#include <QString>
#include <Qt>

namespace brindlet {

// A keyboard event as the shortcut matchers read it, free of any GUI type so the core can match
// keys; the platform layer fills it from a QKeyEvent.
struct KeyPress {
    bool isKeyDown = true;
    int key = 0; // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    // The text the key types with no modifier on the current layout, when the platform knows it.
    QString unmodifiedText;
    // The event's own text, used when the unmodified text is unknown.
    QString text;

    // Only the four modifiers shortcuts use; Caps Lock, keypad and group switch never count.
    static Qt::KeyboardModifiers shortcutModifiers(Qt::KeyboardModifiers modifiers) {
        return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    }
};

} // namespace brindlet
