/*
 * Turns scroll events into a sideways drag or single steps, and decides where a released drag
 * comes to rest. handle takes the events in order and keeps state between them: the summed travel,
 * recent samples for the speed, and sideways, which is -1 while undecided, 1 for sideways and 0
 * for vertical. Events without a phase bypass the drag. The travel and speed of a letGo result are
 * the kind of values MonthLetGo::decide starts from.
 */
#include "core/Calendar/SidewaysDrag.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brindlet {

SidewaysDrag::Result SidewaysDrag::handle(double dx, double dy, Phase phase, bool momentum, double now) {
    using Kind = Result::Kind;
    // The end of a gesture leaves sideways as it was, so the momentum after a sideways drag is
    // still consumed here.
    if (momentum)
        return {sideways == 1 ? Kind::consumed : Kind::ignored};
    if (phase == Phase::none) {
        if (std::abs(dx) > std::abs(dy) && dx != 0) {
            // Allows one step per 0.3 seconds. Events refused here do not restart the wait, so
            // steady turning keeps stepping.
            if (now - lastWheelStep < 0.3)
                return {Kind::consumed};
            lastWheelStep = now;
            return {Kind::step, 0, 0, dx < 0 ? 1 : -1};
        }
        return {Kind::ignored};
    }
    if (phase == Phase::began) {
        const bool wasDragging = isDragging;
        travelX = 0;
        travelY = 0;
        sideways = -1;
        isDragging = false;
        recent.clear();
        // A drag that never got its end is snapped back first; this event's own movement is then
        // not counted.
        if (wasDragging)
            return {Kind::snapBack};
    }
    if (phase == Phase::cancelled) {
        const bool wasDragging = isDragging;
        isDragging = false;
        return {wasDragging ? Kind::snapBack : Kind::ignored};
    }
    travelX += dx;
    travelY += dy;
    if (dx != 0) {
        recent.append({now, dx});
        recent.removeIf([now](const Sample& sample) { return now - sample.time > 0.1; });
    }
    if (phase == Phase::ended) {
        if (!isDragging)
            return {sideways == 1 ? Kind::consumed : Kind::ignored};
        isDragging = false;
        return {Kind::letGo, travelX, speed(now)};
    }
    // The axis is settled once, after a total travel of 4, and then holds for the gesture. A tie,
    // such as 2 and 2, counts as vertical.
    if (sideways == -1) {
        if (std::abs(travelX) + std::abs(travelY) < 4)
            return {Kind::ignored};
        sideways = std::abs(travelX) > std::abs(travelY) ? 1 : 0;
        isDragging = sideways == 1;
    }
    if (sideways != 1)
        return {Kind::ignored};
    return dx != 0 ? Result{Kind::follow, travelX} : Result{Kind::consumed};
}

double SidewaysDrag::speed(double now) const {
    double sum = 0;
    std::optional<double> first;
    for (const Sample& sample : recent) {
        // handle drops old samples only when dx is not 0, so they are checked again: after a pause
        // of over 0.1 seconds the speed is 0.
        if (now - sample.time > 0.1)
            continue;
        if (!first)
            first = sample.time;
        sum += sample.dx;
    }
    if (!first)
        return 0;
    // The lower bound avoids dividing by zero when the only sample is from this instant: a dx of 5
    // then gives 600 per second.
    return sum / std::max(now - *first, 1.0 / 120.0);
}

MonthLetGo MonthLetGo::decide(double travel, double velocity, double width, double offset) {
    // std::clamp needs a width that is not negative.
    const double clamped = std::clamp(travel, -width, width);
    const double distance = std::abs(clamped);
    const double speed = std::abs(velocity);
    const int way = clamped < 0 ? 1 : -1;
    MonthLetGo result;
    // A third of the width is enough at any speed. A shorter drag needs a quick release in its own
    // direction: with width 300, travel -40 and velocity -400 give way 1 and target -300.
    if (distance >= width / 3)
        result.way = way;
    else if (distance >= 12 && speed >= 250 && ((clamped < 0) == (velocity < 0)))
        result.way = way;
    result.target = -width * result.way;
    // From offset -40 to -300 at the minimum speed of 1200 takes 260 / 1200, about 0.22 seconds.
    result.duration = std::clamp(std::abs(result.target - offset) / std::max(1200.0, speed), 0.14, 0.32);
    return result;
}

} // namespace brindlet
