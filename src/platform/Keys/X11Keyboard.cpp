/*
 * Answers questions about the X keyboard map. One lookup goes from a key code to its character
 * through Xlib and the application's own display; the others search the server's tables through a
 * given xcb connection and wait for its replies. numLockMask builds on keyCodeFor to find which
 * modifier holds the Num Lock key.
 */
#include "platform/Keys/X11Keyboard.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

// Xlib last: its macros (KeyPress, None, Bool) clash with names used elsewhere.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace brindlet::X11Keyboard {
namespace {

constexpr quint32 numLockKeySym = 0xff7f;

// xcb allocates replies with malloc and leaves them to the caller, so they need free and not
// delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

std::optional<QString> unmodifiedText(quint32 keyCode, quint32 state) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // Core X key codes run from 8 to 255; the check also keeps the cast to KeyCode from cutting
    // off bits.
    if (!display || keyCode < 8 || keyCode > 255)
        return std::nullopt;
    // Bits 13 and 14 of the state hold the layout group: 0x2000 gives 1, the second layout. The
    // level 0 asked for below is the symbol without Shift.
    const unsigned group = (state >> 13) & 3;
    const KeySym sym = XkbKeycodeToKeysym(display, KeyCode(keyCode), int(group), 0);
    // Stays 0 for symbols that type nothing, such as arrows. A Unicode keysym loses its top byte:
    // 0x010020ac becomes U+20AC.
    char32_t point = 0;
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        point = char32_t(sym); // Latin-1 keysyms are their own code points
    else if ((sym & 0xff000000) == 0x01000000)
        point = char32_t(sym & 0x00ffffff); // Unicode keysyms
    if (point == 0)
        return std::nullopt;
    return QString::fromUcs4(&point, 1);
}

quint8 keyCodeFor(xcb_connection_t* c, quint32 keySym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const quint8 first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, quint8(count)), nullptr));
    if (!mapping)
        return 0;
    const int perCode = mapping->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // A key whose unshifted symbol it is wins over one that types it only with Shift or AltGr.
    for (int column = 0; column < perCode; ++column) {
        for (int code = 0; code < count; ++code) {
            // The table has one row of perCode symbols for each key code. With first 8 and perCode
            // 7, the unshifted symbol of key code 10 is at 2 * 7 + 0 = 14.
            if (syms[code * perCode + column] == keySym)
                return quint8(first + code);
        }
    }
    return 0;
}

quint16 numLockMask(xcb_connection_t* c) {
    const quint8 numLockCode = keyCodeFor(c, numLockKeySym);
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    // A code of 0 must not reach the search, because unused places in the modifier map are 0 too
    // and would match.
    if (!mapping || numLockCode == 0)
        return XCB_MOD_MASK_2;
    const int perModifier = mapping->keycodes_per_modifier;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            // The rows are Shift, Lock, Control and Mod1 to Mod5. A hit in row 4 gives 1 << 4 =
            // 16, the bit of Mod2.
            if (codes[modifier * perModifier + i] == numLockCode)
                return quint16(1 << modifier);
        }
    }
    return XCB_MOD_MASK_2;
}

} // namespace brindlet::X11Keyboard
