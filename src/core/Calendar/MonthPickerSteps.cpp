/*
 * Turns a cursor step into a year change and a month index in that year, and sizes the picker by
 * its number of rows.
 */
#include "core/Calendar/MonthPickerSteps.h"

#include "core/Calendar/MonthLayout.h"

#include <algorithm>

namespace brindlet::MonthPickerSteps {

Move moveMonths(int chosen, int by, int months, int monthsBefore, int monthsAfter) {
    const int target = chosen + by;
    // Counts back from the end of the year before: index 1 by -3 is -2, so index 10 of 12. A
    // longer step stops at that year's first month.
    if (target < 0)
        return {-1, std::max(0, target + monthsBefore)};
    if (target >= months)
        return {1, std::min(monthsAfter - 1, target - months)};
    return {0, target};
}

Size preferredSize(int longestYear, double s) {
    // Rounds up, so 13 months in 3 columns take 5 rows.
    const int rows = (longestYear + columns - 1) / columns;
    using MonthLayout::rnd;
    return {columns * rnd(62 * s) + 20, rnd(28 * s) + 16 + rows * rnd(30 * s) + 10};
}

} // namespace brindlet::MonthPickerSteps
