#pragma once

#include "core/Text/KeyPress.h"

class QKeyEvent;

namespace brindlet {

namespace KeyEvents {
// The event as the shortcut matchers read it. Key presses and shortcut overrides count as key
// down. On X11 the unmodified text comes from the keyboard map (so Ctrl+Shift+7 names "7" and
// not "&"); elsewhere, and for synthesized events, from the event's Qt key.
KeyPress press(const QKeyEvent& event);
} // namespace KeyEvents

} // namespace brindlet
