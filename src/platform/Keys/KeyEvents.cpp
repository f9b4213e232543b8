/*
 * Turns a Qt key event into a KeyPress, taking the unmodified text from the X11 keyboard map first
 * and from the Qt key code when that gives none.
 */
#include "platform/Keys/KeyEvents.h"

#include "platform/Keys/X11Keyboard.h"

#include <QKeyEvent>

namespace brindlet::KeyEvents {
namespace {

// The character a Qt key code stands for, for events that carry no native key.
QString textOfKey(int key) {
    // Control codes, DEL and Qt's special keys, which start at 0x01000000, have no character.
    // Key_A is 0x41 and comes out as "a".
    if (key < 0x20 || key >= 0x01000000 || key == 0x7f)
        return {};
    const char32_t point = char32_t(key);
    return QString::fromUcs4(&point, 1).toLower();
}

} // namespace

KeyPress press(const QKeyEvent& event) {
    KeyPress press;
    press.isKeyDown = event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride;
    press.key = event.key();
    press.modifiers = event.modifiers();
    press.text = event.text();
    if (event.nativeScanCode() != 0) {
        if (const std::optional<QString> text =
                X11Keyboard::unmodifiedText(event.nativeScanCode(), event.nativeModifiers()))
            press.unmodifiedText = *text;
    }
    if (press.unmodifiedText.isEmpty())
        press.unmodifiedText = textOfKey(event.key());
    return press;
}

} // namespace brindlet::KeyEvents
