#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutAxis.h"

#include <QList>
#include <vector>

class QDebug;

namespace brindlet {

struct LayoutChild;

// One node of a layout tree: a card showing one column, or a split of children along an axis.
struct LayoutNode {
    enum class Kind { card, split };

    Kind kind = Kind::card;
    ColumnID card;                     // for a card
    LayoutAxis axis = LayoutAxis::row; // for a split
    std::vector<LayoutChild> children; // for a split, in order along the axis

    static LayoutNode makeCard(ColumnID id);
    static LayoutNode makeSplit(LayoutAxis axis, std::vector<LayoutChild> children);

    bool isCard() const { return kind == Kind::card; }
    bool isSplit() const { return kind == Kind::split; }

    // Depth first, children in order.
    QList<ColumnID> columns() const;

    // Structural: cards by identity; splits by axis and children (node and share).
    friend bool operator==(const LayoutNode& a, const LayoutNode& b);
};

// A child of a split with its part of the split's length; a split's shares normally add up to 1.
struct LayoutChild {
    LayoutNode node;
    double share = 0;

    friend bool operator==(const LayoutChild& a, const LayoutChild& b) {
        return a.share == b.share && a.node == b.node;
    }
};

QDebug operator<<(QDebug debug, const LayoutNode& node);

} // namespace brindlet
