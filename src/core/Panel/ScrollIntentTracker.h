#pragma once

#include "core/Panel/ScrollIntent.h"
#include "core/Panel/ScrollSample.h"

#include <limits>
#include <optional>

namespace brindlet {

// Turns a stream of scroll samples into at most one intent per direction and gesture, so one
// swipe opens the panel once. Momentum never counts.
struct ScrollIntentTracker {
    double preciseThreshold = 10;
    double wheelThreshold = 0.5;
    double gestureGap = 0.3; // seconds of silence that start a new gesture
    double accumulated = 0;  // downward travel since the gesture began or the last intent
    std::optional<ScrollIntent> last;
    double lastTime = -std::numeric_limits<double>::infinity();

    // Takes the sample into account and answers the intent it completes, if any.
    std::optional<ScrollIntent> consume(const ScrollSample& sample);
};

} // namespace brindlet
