/*
 * Sums physical travel within a gesture and reports an intent once the sum reaches the device's
 * threshold.
 */
#include "core/Panel/ScrollIntentTracker.h"

namespace brindlet {

std::optional<ScrollIntent> ScrollIntentTracker::consume(const ScrollSample& sample) {
    using Phase = ScrollSample::Phase;
    if (sample.momentumPhase != Phase::none)
        return std::nullopt;

    const bool boundary = sample.phase == Phase::mayBegin || sample.phase == Phase::began ||
                          sample.phase == Phase::ended || sample.phase == Phase::cancelled;
    // The initial lastTime of minus infinity makes the first sample start a gesture too.
    if (boundary || sample.time - lastTime > gestureGap) {
        accumulated = 0;
        last.reset();
    }

    std::optional<ScrollIntent> intent;
    if (sample.phase != Phase::ended && sample.phase != Phase::cancelled) {
        const double down = sample.physicalDown();
        // A turn drops the earlier travel: 6 followed by -4 leaves -4, not 2.
        if (down * accumulated < 0)
            accumulated = down;
        else
            accumulated += down;

        const double threshold = sample.isPrecise ? preciseThreshold : wheelThreshold;
        const auto reach = [&](ScrollIntent wanted) {
            // A repeated direction stays silent, while the opposite one can still fire within the
            // same gesture.
            if (last == wanted)
                return;
            last = wanted;
            accumulated = 0;
            intent = wanted;
        };
        if (accumulated >= threshold)
            reach(ScrollIntent::pullDown);
        else if (accumulated <= -threshold)
            reach(ScrollIntent::pushUp);
    }
    // Momentum samples return earlier and so do not extend the gesture.
    lastTime = sample.time;
    return intent;
}

} // namespace brindlet
