/*
 * Prints a handle's path, index, axis and gap as debug text; the state saver restores the caller's
 * stream formatting afterwards.
 */
#include "core/Columns/LayoutHandle.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const LayoutHandle& handle) {
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "LayoutHandle(path " << handle.path << ", index " << handle.index << ", "
                              << rawValue(handle.axis) << ", " << handle.rect << ')';
    return debug;
}

} // namespace brindlet
