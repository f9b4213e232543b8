/*
 * Prints a hold set for debugging as the names of its members, so raw value 5 gives
 * PanelHolds(menu, drag).
 */
#include "core/Panel/PanelHolds.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const PanelHolds& holds) {
    static constexpr std::pair<PanelHolds::Member, const char*> names[] = {
        {PanelHolds::menu, "menu"},   {PanelHolds::popover, "popover"},         {PanelHolds::drag, "drag"},
        {PanelHolds::sheet, "sheet"}, {PanelHolds::textEditing, "textEditing"}, {PanelHolds::modal, "modal"},
    };
    // Gives the caller's stream its own spacing and quoting back on return.
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "PanelHolds(";
    const char* separator = "";
    // Bits without a row in the table print nothing.
    for (const auto& [member, name] : names) {
        if (holds.contains(member)) {
            debug << separator << name;
            separator = ", ";
        }
    }
    debug << ')';
    return debug;
}

} // namespace brindlet
