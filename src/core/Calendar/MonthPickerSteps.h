#pragma once

namespace brindlet {

// How the month picker's cursor walks across the ends of a year.
namespace MonthPickerSteps {

struct Move {
    int years = 0;  // -1, 0 or +1
    int chosen = 0; // index in the months of the year then on display
    friend bool operator==(const Move&, const Move&) = default;
};

// From `chosen` by `by` months in a year of `months` months; `monthsBefore` and `monthsAfter`
// count the neighbouring years' months.
Move moveMonths(int chosen, int by, int months, int monthsBefore = 12, int monthsAfter = 12);

inline constexpr int columns = 3;
struct Size {
    int width = 0;
    int height = 0;
};
Size preferredSize(int longestYear, double s);

} // namespace MonthPickerSteps

} // namespace brindlet
