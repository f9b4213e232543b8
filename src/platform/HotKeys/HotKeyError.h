#pragma once

#include <QString>

namespace brindlet {

enum class HotKeyError {
    unavailable, // no X11 display (a Wayland session without XWayland, or no display at all)
    noKeyCode,   // the key has no name we can grab, or no key on this keyboard types it
    taken,       // another client holds the combination
    failed,      // the display refused the grab for another reason
};

QString description(HotKeyError error);
const char* errorName(HotKeyError error);

} // namespace brindlet
