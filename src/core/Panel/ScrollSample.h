#pragma once

class QDebug;

namespace brindlet {

// One scroll event at the top edge.
struct ScrollSample {
    enum class Phase { none, mayBegin, began, changed, stationary, ended, cancelled };

    double deltaY = 0;       // points for precise devices, lines for wheels
    bool isPrecise = false;  // a touchpad rather than wheel steps
    bool isInverted = false; // the delta runs against the device's movement (natural scrolling)
    Phase phase = Phase::none;
    Phase momentumPhase = Phase::none; // after the fingers have left
    double time = 0;                   // seconds

    // The delta along the user's physical movement, positive downwards.
    double physicalDown() const { return isInverted ? deltaY : -deltaY; }

    // Applies the user's settings that reverse wheels and touchpads.
    ScrollSample reversed(bool wheel, bool trackpad) const {
        ScrollSample copy = *this;
        if (isPrecise ? trackpad : wheel)
            copy.isInverted = !copy.isInverted;
        return copy;
    }

    friend bool operator==(const ScrollSample&, const ScrollSample&) = default;
};

QDebug operator<<(QDebug debug, const ScrollSample& sample);

} // namespace brindlet
