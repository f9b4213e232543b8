#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutEdge.h"

class QDebug;

namespace brindlet {

// Where a column is to go in a layout tree.
struct LayoutPlacement {
    enum class Kind {
        left,      // just before target along a row
        right,     // just after target along a row
        above,     // just before target along a stack
        below,     // just after target along a stack
        swap,      // in target's place
        panelEdge, // along one whole edge of the panel
    };

    Kind kind = Kind::panelEdge;
    ColumnID target;                     // all but panelEdge
    LayoutEdge edge = LayoutEdge::right; // panelEdge only

    static LayoutPlacement leftOf(ColumnID id) { return {Kind::left, std::move(id), LayoutEdge::right}; }
    static LayoutPlacement rightOf(ColumnID id) { return {Kind::right, std::move(id), LayoutEdge::right}; }
    static LayoutPlacement aboveOf(ColumnID id) { return {Kind::above, std::move(id), LayoutEdge::right}; }
    static LayoutPlacement belowOf(ColumnID id) { return {Kind::below, std::move(id), LayoutEdge::right}; }
    static LayoutPlacement swapWith(ColumnID id) { return {Kind::swap, std::move(id), LayoutEdge::right}; }
    static LayoutPlacement panelEdge(LayoutEdge edge) { return {Kind::panelEdge, ColumnID(), edge}; }

    bool isRelative() const { return kind != Kind::swap && kind != Kind::panelEdge; }

    friend bool operator==(const LayoutPlacement& a, const LayoutPlacement& b) {
        if (a.kind != b.kind)
            return false;
        return a.kind == Kind::panelEdge ? a.edge == b.edge : a.target == b.target;
    }
};

QDebug operator<<(QDebug debug, const LayoutPlacement& placement);

} // namespace brindlet
