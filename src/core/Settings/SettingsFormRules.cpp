/*
 * Finds a form's Advanced run, rescales a kept scroll offset, and converts between slider values
 * and pixels. The functions keep no state; the two pixel conversions share one thumb width, so
 * they must change together.
 */
#include "core/Settings/SettingsFormRules.h"

#include <algorithm>
#include <cmath>

namespace brindlet::SettingsFormRules {

namespace {
constexpr double thumb = 20;
} // namespace

std::pair<qsizetype, qsizetype> advancedRun(const QList<std::optional<AdvancedPart>>& parts) {
    qsizetype first = 0;
    while (first < parts.size() && !parts[first])
        ++first;
    qsizetype end = first;
    while (end < parts.size() && parts[end])
        ++end;
    return {first, end};
}

// With an unknown height the kept offset is used as it is. A kept 100 in a height of 400 becomes
// 200 in 800.
int restoredOffset(double kept, double keptHeight, double contentHeight) {
    double target = kept;
    if (keptHeight > 0 && contentHeight > 0)
        target = kept * contentHeight / keptHeight;
    return int(std::round(target));
}

double sliderValue(double candidate, double lower, double upper, double step) {
    const double steps = std::round((candidate - lower) / step);
    const double value = lower + steps * step;
    // The upper bound stays reachable off the step grid: for 0 to 10 by 4, candidate 10 rounds to
    // 12 and is clamped to 10. The inner max keeps clamp's bounds in order.
    return std::clamp(value, lower, std::max(lower, upper));
}

double sliderThumbOffset(double value, double lower, double upper, double width) {
    const double usable = std::max(width - thumb, 0.0);
    const double fraction = lower < upper ? std::clamp((value - lower) / (upper - lower), 0.0, 1.0) : 0.0;
    return fraction * usable;
}

double sliderCandidate(double x, double lower, double upper, double width) {
    const double usable = std::max(width - thumb, 1.0);
    const double fraction = std::clamp((x - thumb / 2) / usable, 0.0, 1.0);
    return fraction * (upper - lower) + lower;
}

} // namespace brindlet::SettingsFormRules
