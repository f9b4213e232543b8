#include "platform/Keys/X11Keyboard.h"

#include <QGuiApplication>

// Xlib last: its macros (KeyPress, None, Bool) clash with names used elsewhere.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace brindlet::X11Keyboard {

std::optional<QString> unmodifiedText(quint32 keyCode, quint32 state) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || keyCode < 8 || keyCode > 255)
        return std::nullopt;
    const unsigned group = (state >> 13) & 3;
    const KeySym sym = XkbKeycodeToKeysym(display, KeyCode(keyCode), int(group), 0);
    char32_t point = 0;
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        point = char32_t(sym); // Latin-1 keysyms are their own code points
    else if ((sym & 0xff000000) == 0x01000000)
        point = char32_t(sym & 0x00ffffff); // Unicode keysyms
    if (point == 0)
        return std::nullopt;
    return QString::fromUcs4(&point, 1);
}

} // namespace brindlet::X11Keyboard
