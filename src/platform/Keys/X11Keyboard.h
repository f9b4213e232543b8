#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

struct xcb_connection_t;

namespace brindlet::X11Keyboard {
// The text a key types with no modifier in the event's layout group, from the X keyboard map;
// nothing without an X11 display or for a key whose symbol types no character.
std::optional<QString> unmodifiedText(quint32 keyCode, quint32 state);
// The key that types this symbol, preferring one that types it unshifted; 0 when none does.
quint8 keyCodeFor(xcb_connection_t* c, quint32 keySym);
// The modifier bit Num Lock sets in events' states (Mod2 when the map does not say).
quint16 numLockMask(xcb_connection_t* c);
} // namespace brindlet::X11Keyboard
