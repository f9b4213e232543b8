/*
 * Prints a placement in the form of the factory call that makes it, such as
 * LayoutPlacement::leftOf(x) for a column x. The kind selects both the name and the one field that
 * carries meaning for it, the edge or the target.
 */
#include "core/Columns/LayoutPlacement.h"

#include <QDebug>

namespace brindlet {

namespace {

const char* kindName(LayoutPlacement::Kind kind) {
    switch (kind) {
    case LayoutPlacement::Kind::left:
        return "leftOf";
    case LayoutPlacement::Kind::right:
        return "rightOf";
    case LayoutPlacement::Kind::above:
        return "aboveOf";
    case LayoutPlacement::Kind::below:
        return "belowOf";
    case LayoutPlacement::Kind::swap:
        return "swapWith";
    case LayoutPlacement::Kind::panelEdge:
        return "panelEdge";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

} // namespace

QDebug operator<<(QDebug debug, const LayoutPlacement& placement) {
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "LayoutPlacement::" << kindName(placement.kind) << '(';
    if (placement.kind == LayoutPlacement::Kind::panelEdge)
        debug << rawValue(placement.edge);
    else
        debug << placement.target.rawValue;
    debug << ')';
    return debug;
}

} // namespace brindlet
