#pragma once

#include <QList>
#include <optional>
#include <utility>

namespace brindlet {

// How a section of a settings form takes part in the pane's Advanced area.
enum class AdvancedPart { bar, section };

// The arithmetic of the settings forms and their controls, apart from any widget.
namespace SettingsFormRules {

// The first run of marked sections, [first, end): the one Advanced area of a form. Empty (both
// equal) when no section is marked.
std::pair<qsizetype, qsizetype> advancedRun(const QList<std::optional<AdvancedPart>>& parts);

// The offset that brings back a kept scroll place once the rebuilt content is `contentHeight`
// high: in proportion when both heights are known, rounded half away from zero.
int restoredOffset(double kept, double keptHeight, double contentHeight);

// Whether the sidebar shows only the symbols.
constexpr bool compactSidebar(double rootWidth) {
    return rootWidth < 700;
}

// A slider's value written from a candidate: the nearest step from the lower bound, inside the
// range.
double sliderValue(double candidate, double lower, double upper, double step);
// Where the thumb's leading edge sits in a slider `width` wide.
double sliderThumbOffset(double value, double lower, double upper, double width);
// The candidate value of a pointer at x in a slider `width` wide.
double sliderCandidate(double x, double lower, double upper, double width);

} // namespace SettingsFormRules

} // namespace brindlet
