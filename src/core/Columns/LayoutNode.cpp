/*
 * Builds the two kinds of tree node and walks them recursively to list, compare and print them.
 * The kind decides which fields count: a card's axis and children, and a split's card, keep their
 * defaults and are ignored.
 */
#include "core/Columns/LayoutNode.h"

#include <QDebug>

namespace brindlet {

LayoutNode LayoutNode::makeCard(ColumnID id) {
    LayoutNode node;
    node.kind = Kind::card;
    node.card = std::move(id);
    return node;
}

LayoutNode LayoutNode::makeSplit(LayoutAxis axis, std::vector<LayoutChild> children) {
    LayoutNode node;
    node.kind = Kind::split;
    node.axis = axis;
    node.children = std::move(children);
    return node;
}

QList<ColumnID> LayoutNode::columns() const {
    if (isCard())
        return {card};
    QList<ColumnID> result;
    for (const LayoutChild& child : children)
        result += child.node.columns();
    return result;
}

bool operator==(const LayoutNode& a, const LayoutNode& b) {
    if (a.kind != b.kind)
        return false;
    if (a.isCard())
        return a.card == b.card;
    // Comparing the children recurses through LayoutChild, which compares shares exactly, so a
    // rounding difference makes two layouts unequal.
    return a.axis == b.axis && a.children == b.children;
}

QDebug operator<<(QDebug debug, const LayoutNode& node) {
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote();
    if (node.isCard())
        return debug << node.card.rawValue;
    debug << rawValue(node.axis) << '[';
    // A row of two even cards a and b prints as row[a 0.5, b 0.5]; nested splits print the same
    // way inside it.
    for (size_t i = 0; i < node.children.size(); ++i)
        debug << (i ? ", " : "") << node.children[i].node << ' ' << node.children[i].share;
    debug << ']';
    return debug;
}

} // namespace brindlet
