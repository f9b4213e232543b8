#pragma once

namespace brindlet {

// Turns one sideways scroll gesture into exactly one step; a mostly vertical gesture never steps
// and keeps reaching the enclosing scroll views. A plain wheel steps at most every 0.3 s.
struct SidewaysSwipe {
    enum class Phase { none, began, changed, ended };
    struct Result {
        enum class Kind { step, ignored, consumed };
        Kind kind = Kind::ignored;
        int step = 0; // +1 or -1 with Kind::step
        friend bool operator==(const Result&, const Result&) = default;
    };

    double travelX = 0;
    double travelY = 0;
    int sideways = -1; // -1 undecided, 0 no, 1 yes
    bool hasStepped = false;
    double lastWheelStep = -1e9; // seconds

    // dx, dy: the event's deltas; `momentum`: an after-glide event; `now` in seconds.
    Result handle(double dx, double dy, Phase phase, bool momentum, double now);
};

} // namespace brindlet
