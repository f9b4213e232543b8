#pragma once

namespace brindlet {

// Which automatic closes the user allows ("closing.*" settings).
struct ClosingPreferences {
    bool scrollUp = true;
    bool pointerLeaves = true;
    bool clickOutside = true;
    bool appSwitch = true;

    friend bool operator==(const ClosingPreferences&, const ClosingPreferences&) = default;
};

} // namespace brindlet
