#pragma once

#include <QList>
#include <limits>

namespace brindlet {

// A trackpad gesture that moves the month with the fingers, and the plain wheel's month steps.
// Each scroll event gets one answer; deltas in points, times in seconds, a negative dx pushes
// the content towards the later month.
struct SidewaysDrag {
    enum class Phase { none, began, changed, ended, cancelled };
    struct Result {
        enum class Kind { follow, letGo, step, ignored, consumed, snapBack };
        Kind kind = Kind::ignored;
        double travel = 0;   // follow and letGo
        double velocity = 0; // letGo, points per second
        int step = 0;        // +1 or -1
        friend bool operator==(const Result&, const Result&) = default;
    };

    double travelX = 0;
    double travelY = 0;
    int sideways = -1; // -1 undecided, 0 no, 1 yes
    bool isDragging = false;
    struct Sample {
        double time = 0;
        double dx = 0;
    };
    QList<Sample> recent;
    double lastWheelStep = -std::numeric_limits<double>::infinity();

    Result handle(double dx, double dy, Phase phase, bool momentum, double now);
    // The horizontal velocity of the last 0.1 s.
    double speed(double now) const;
};

// Where a month lands when the fingers lift: the step and the slide's target and length.
struct MonthLetGo {
    int way = 0; // +1 the later month, -1 the earlier one, 0 back
    double target = 0;
    double duration = 0;
    friend bool operator==(const MonthLetGo&, const MonthLetGo&) = default;

    // `width`: the month's width; `offset`: where the strip is now.
    static MonthLetGo decide(double travel, double velocity, double width, double offset);
};

} // namespace brindlet
