/*
 * Prints an adaptive colour for debug output, with the contrast variants shown only when set, so a
 * missing one can be told from an equal one.
 */
#include "core/Look/AdaptiveColor.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const AdaptiveColor& color) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "AdaptiveColor(light " << color.light << ", dark " << color.dark;
    if (color.lightContrast)
        debug << ", light contrast " << *color.lightContrast;
    if (color.darkContrast)
        debug << ", dark contrast " << *color.darkContrast;
    debug << ')';
    return debug;
}

} // namespace brindlet
