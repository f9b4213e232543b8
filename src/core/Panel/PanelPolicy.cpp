/*
 * Reduces the holds to two yes-or-no answers, then lets the reason choose which of them, and which
 * preference, counts.
 */
#include "core/Panel/PanelPolicy.h"

namespace brindlet {

bool PanelPolicy::allowsClose(PanelCloseReason reason, const ClosingPreferences& preferences,
                              PanelHolds holds, bool pointerInside) {
    // Menu with text editing (17) leaves 1 and blocks; text editing alone (16) leaves 0 and does
    // not.
    const bool noHardHold = holds.subtracting(PanelHolds::textEditing).isEmpty();
    // With the pointer over the panel, text editing counts like any other hold.
    const bool noHoldHere = pointerInside ? holds.isEmpty() : noHardHold;
    switch (reason) {
    case PanelCloseReason::scrollUp:
        return preferences.scrollUp && noHardHold;
    case PanelCloseReason::pointerLeft:
        return preferences.pointerLeaves && noHoldHere;
    case PanelCloseReason::clickOutside:
        return preferences.clickOutside && noHoldHere;
    case PanelCloseReason::appSwitch:
        return preferences.appSwitch && noHardHold;
    case PanelCloseReason::escape:
        return holds.isEmpty();
    case PanelCloseReason::menu:
    case PanelCloseReason::shortcut:
    case PanelCloseReason::remote:
    case PanelCloseReason::settings:
    case PanelCloseReason::screenChange:
    case PanelCloseReason::stepAside:
        return true;
    }
    return true;
}

} // namespace brindlet
