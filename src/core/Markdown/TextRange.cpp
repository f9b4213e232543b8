/*
 * Prints a range as location and length for debugging, then restores the stream's settings.
 */
#include "core/Markdown/TextRange.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const TextRange& range) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TextRange(" << range.location << ", " << range.length << ')';
    return debug;
}

} // namespace brindlet
