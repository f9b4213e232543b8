#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brindlet::X11Keyboard {
// The text a key types with no modifier in the event's layout group, from the X keyboard map;
// nothing without an X11 display or for a key whose symbol types no character.
std::optional<QString> unmodifiedText(quint32 keyCode, quint32 state);
} // namespace brindlet::X11Keyboard
