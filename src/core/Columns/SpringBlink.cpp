/*
 * Counts emphasized highlights, keeping the count through a single standard one in between; none,
 * or standard after anything else, starts over.
 */
#include "core/Columns/SpringBlink.h"

namespace brindlet {

void SpringBlink::highlightChanged(Highlight highlight) {
    if (highlight == Highlight::emphasized) {
        ++pulses;
        isOn = pulses >= 3;
    } else if (highlight == Highlight::standard && last == Highlight::emphasized) {
        isOn = false;
    } else {
        pulses = 0;
        isOn = false;
    }
    last = highlight;
}

} // namespace brindlet
