/*
 * Prints a theme colour for debug output, leaving its RGB part to that type's own operator.
 */
#include "core/Look/ThemeColor.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const ThemeColor& color) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "ThemeColor(" << color.rgb << ", alpha " << color.alpha << ')';
    return debug;
}

} // namespace brindlet
