/*
 * Turns scroll events into single month steps and tells the caller which events it has used up;
 * the travel fields carry a gesture's state between calls, so its events must arrive in order.
 */
#include "core/Calendar/SidewaysSwipe.h"

#include <cmath>

namespace brindlet {

SidewaysSwipe::Result SidewaysSwipe::handle(double dx, double dy, Phase phase, bool momentum, double now) {
    using Kind = Result::Kind;
    if (momentum)
        return {sideways == 1 ? Kind::consumed : Kind::ignored};
    if (phase != Phase::none) {
        if (phase == Phase::began) {
            travelX = dx;
            travelY = dy;
            sideways = -1;
            hasStepped = false;
        } else {
            travelX += dx;
            travelY += dy;
        }
        if (sideways < 0) {
            if (std::abs(travelX) + std::abs(travelY) < 4)
                return {Kind::ignored};
            // Decided once per gesture, and a tie counts as vertical: dx 3 with dy 3 gives 0, so
            // events are ignored until the next began.
            sideways = std::abs(travelX) > std::abs(travelY) ? 1 : 0;
        }
        if (sideways == 0)
            return {Kind::ignored};
        if (hasStepped || std::abs(travelX) < 24)
            return {Kind::consumed};
        hasStepped = true;
        return {Kind::step, travelX < 0 ? 1 : -1};
    }
    if (std::abs(dx) <= std::abs(dy))
        return {Kind::ignored};
    if (now - lastWheelStep < 0.3)
        return {Kind::consumed};
    lastWheelStep = now;
    return {Kind::step, dx < 0 ? 1 : -1};
}

} // namespace brindlet
