/*
 * Prints a shortcut definition for debug logs: its id, scope, standard key or "no key", and
 * whether it is fixed; the localized title is left out.
 */
#include "core/Settings/ShortcutDefinition.h"

#include <QDebug>

namespace brindlet {

QDebug operator<<(QDebug debug, const ShortcutDefinition& definition) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "ShortcutDefinition(" << definition.id << ", " << rawValue(definition.scope) << ", ";
    if (definition.standard)
        debug << *definition.standard;
    else
        debug << "no key";
    debug << (definition.fixed ? ", fixed)" : ")");
    return debug;
}

} // namespace brindlet
