/*
 * Compares two buttons by look alone, leaving out what a press runs.
 */
#include "app/Columns/HeaderButton.h"

namespace brindlet {

bool HeaderButton::showsTheSame(const HeaderButton& other) const {
    if (id != other.id || symbol != other.symbol || title != other.title || tooltip != other.tooltip ||
        isOn != other.isOn)
        return false;
    if (pill.has_value() != other.pill.has_value())
        return false;
    // Both have a pill or neither does from here, so both can be read.
    if (!pill)
        return true;
    return pill->text == other.pill->text && pill->tint == other.pill->tint && pill->dot == other.pill->dot;
}

} // namespace brindlet
