/*
 * Edits the split tree and works out where a returning column belongs. Recursive helpers search
 * the nodes or rebuild them, and the methods store the outcome as the root. Removal and insertion
 * along a panel edge pass through normalized(), which merges nested splits of one axis and
 * rescales shares; insertion beside a card keeps the shares' sum by itself. For a return, the
 * remembered tree supplies the placement and a copy of the current tree receives it.
 */
#include "core/Columns/LayoutTree.h"

#include <QDebug>
#include <cmath>
#include <limits>

namespace brindlet {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon(); // 2.220446049250313e-16

// Rebuilds the subtree without the column. A split left with one child is replaced by that child,
// and one left with none disappears, so the effect can climb to the root.
std::optional<LayoutNode> removing(const ColumnID& id, const LayoutNode& node) {
    if (node.isCard()) {
        if (node.card == id)
            return std::nullopt;
        return node;
    }
    std::vector<LayoutChild> kept;
    for (const LayoutChild& child : node.children) {
        if (auto rest = removing(id, child.node))
            kept.push_back({std::move(*rest), child.share});
    }
    // The remaining shares grow in proportion: 0.5 and 0.25, left over from 0.5, 0.25 and 0.25,
    // become 2/3 and 1/3.
    return LayoutTree::normalized(node.axis, std::move(kept));
}

// Child indices from node down to the column's card; [] for the node itself.
std::optional<QList<int>> find(const ColumnID& id, const LayoutNode& node) {
    if (node.isCard()) {
        if (node.card == id)
            return QList<int>{};
        return std::nullopt;
    }
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (auto path = find(id, node.children[i].node)) {
            // The path is built while returning from the card upwards, so each level puts its
            // index in front.
            path->prepend(int(i));
            return path;
        }
    }
    return std::nullopt;
}

// Every card of a becomes b and every card of b becomes a, in one pass, so no stand-in
// identity is needed that could meet a real one.
void exchanging(const ColumnID& a, const ColumnID& b, LayoutNode& node) {
    if (node.isCard()) {
        if (node.card == a)
            node.card = b;
        else if (node.card == b)
            node.card = a;
        return;
    }
    for (LayoutChild& child : node.children)
        exchanging(a, b, child.node);
}

// Puts id beside target, either as a sibling in a split that already runs along axis or by turning
// target's card into an even split of two. Without target in the subtree the result is an equal
// copy.
LayoutNode inserting(const ColumnID& id, const ColumnID& target, LayoutAxis axis, bool before,
                     const LayoutNode& node) {
    if (node.isCard()) {
        if (node.card != target)
            return node;
        std::vector<LayoutChild> pair{{LayoutNode::makeCard(id), 0.5}, {node, 0.5}};
        if (!before)
            std::swap(pair[0], pair[1]);
        return LayoutNode::makeSplit(axis, std::move(pair));
    }
    // Checked before descending, so the card joins this split rather than nesting another of the
    // same axis. Only target's share is divided: 0.6 and 0.4 with the second as target become 0.6,
    // 0.2 and 0.2.
    if (node.axis == axis) {
        for (size_t i = 0; i < node.children.size(); ++i) {
            const LayoutChild& child = node.children[i];
            if (child.node.isCard() && child.node.card == target) {
                LayoutNode result = node;
                const double half = child.share / 2;
                result.children[i].share = half;
                const size_t at = before ? i : i + 1;
                result.children.insert(result.children.begin() + qsizetype(at),
                                       {LayoutNode::makeCard(id), half});
                return result;
            }
        }
    }
    LayoutNode result = node;
    for (LayoutChild& child : result.children)
        child.node = inserting(id, target, axis, before, child.node);
    return result;
}

// Gives null when the path runs through a card or an index is out of range. The pointer leads into
// root and holds only while that tree is unchanged.
const LayoutNode* nodeAt(const QList<int>& path, const LayoutNode& root) {
    const LayoutNode* node = &root;
    for (int index : path) {
        if (node->isCard() || index < 0 || size_t(index) >= node->children.size())
            return nullptr;
        node = &node->children[size_t(index)].node;
    }
    return node;
}

bool isPlacementBefore(LayoutPlacement::Kind kind) {
    return kind == LayoutPlacement::Kind::left || kind == LayoutPlacement::Kind::above;
}

// Swap and panelEdge would also give row, so the answer has meaning only for the relative kinds.
LayoutAxis placementAxis(LayoutPlacement::Kind kind) {
    return kind == LayoutPlacement::Kind::above || kind == LayoutPlacement::Kind::below ? LayoutAxis::stack
                                                                                        : LayoutAxis::row;
}

double usableShare(double share) {
    return std::isfinite(share) && share > 0 ? share : 0;
}

} // namespace

LayoutTree LayoutTree::row(const QList<ColumnID>& columns) {
    if (columns.isEmpty())
        return {};
    // A split needs at least two children, so a single column becomes a bare card.
    if (columns.size() == 1)
        return {LayoutNode::makeCard(columns.first())};
    std::vector<LayoutChild> children;
    const double share = 1.0 / double(columns.size());
    for (const ColumnID& id : columns)
        children.push_back({LayoutNode::makeCard(id), share});
    return {LayoutNode::makeSplit(LayoutAxis::row, std::move(children))};
}

QList<ColumnID> LayoutTree::columns() const {
    return root ? root->columns() : QList<ColumnID>{};
}

bool LayoutTree::contains(const ColumnID& id) const {
    return root && find(id, *root).has_value();
}

// Flattening goes one level deep, so child splits must already be normalized. No children give no
// node, and a lone child is returned itself, its share dropped.
std::optional<LayoutNode> LayoutTree::normalized(LayoutAxis axis, std::vector<LayoutChild> children) {
    std::vector<LayoutChild> flat;
    for (LayoutChild& child : children) {
        // Arises when a removal collapses a split: row [a, stack [b, row [c, d]]] without b
        // becomes row [a, c, d].
        if (child.node.isSplit() && child.node.axis == axis) {
            double sum = 0;
            for (const LayoutChild& grandchild : child.node.children)
                sum += grandchild.share;
            // Grandchildren divide up the child's own share: 0.25 and 0.75 inside a child of 0.5
            // become 0.125 and 0.375. The lower bound keeps the divisor above 0.
            const double scale = child.share / std::max(sum, epsilon);
            for (LayoutChild& grandchild : child.node.children)
                flat.push_back({std::move(grandchild.node), grandchild.share * scale});
        } else {
            flat.push_back(std::move(child));
        }
    }
    if (flat.empty())
        return std::nullopt;
    if (flat.size() == 1)
        return std::move(flat.front().node);

    // A share that is not a finite number counts as 0, so the result is always defined.
    std::vector<double> shares;
    double total = 0;
    double largest = 0;
    for (const LayoutChild& child : flat) {
        shares.push_back(usableShare(child.share));
        total += shares.back();
        largest = std::max(largest, shares.back());
    }
    if (!std::isfinite(total)) {
        // Finite shares whose sum overflows: their proportions still count.
        total = 0;
        // Dividing by the largest brings each share to at most 1, so the new total is finite.
        for (double& share : shares) {
            share /= largest;
            total += share;
        }
    }
    const double n = double(flat.size());
    for (size_t i = 0; i < flat.size(); ++i) {
        LayoutChild& child = flat[i];
        const double share = shares[i];
        // Shares that already add up to 1 within rounding stay untouched, since equality compares
        // them exactly. Otherwise 2 and 6 become 0.25 and 0.75, and shares that are all 0 become
        // equal.
        if (std::abs(total - 1) < 1e-9)
            child.share = share;
        else if (total > 0)
            child.share = share / total;
        else
            child.share = 1 / n;
    }
    return LayoutNode::makeSplit(axis, std::move(flat));
}

void LayoutTree::remove(const ColumnID& id) {
    if (root)
        root = removing(id, *root);
}

void LayoutTree::insert(const ColumnID& id, const LayoutPlacement& placement) {
    using Kind = LayoutPlacement::Kind;
    // A swap changes only the identities on the cards, so the tree's shape and shares stay as they
    // are.
    if (placement.kind == Kind::swap) {
        const ColumnID& other = placement.target;
        if (!root || id == other)
            return;
        // A column not in the tree takes the other's place: with no card of its own, exchanging
        // only replaces. A column in the tree swaps only with another in it.
        if (!contains(id) || contains(other))
            exchanging(id, other, *root);
        return;
    }

    if (contains(id)) {
        // Must come before the removal, which would take the target away and send the column to
        // the right edge instead.
        if (placement.isRelative() && placement.target == id)
            return;
        remove(id);
    }
    // Also reached when the removal above took the only column; the edge or target no longer
    // matters then.
    if (!root) {
        root = LayoutNode::makeCard(id);
        return;
    }

    if (placement.isRelative()) {
        if (find(placement.target, *root)) {
            root = inserting(id, placement.target, placementAxis(placement.kind),
                             isPlacementBefore(placement.kind), *root);
            return;
        }
        // An unknown target falls back to the right edge. The column is out of the tree by now, so
        // this call removes nothing and recurses no further.
        insert(id, LayoutPlacement::panelEdge(LayoutEdge::right));
        return;
    }

    const LayoutEdge edge = placement.edge;
    const LayoutAxis axis =
        edge == LayoutEdge::top || edge == LayoutEdge::bottom ? LayoutAxis::stack : LayoutAxis::row;
    // The number of equal parts: the root's children plus one along its own axis, otherwise 2. A
    // row of three gives the new card 1/4 and the old tree 3/4, which normalized() spreads over
    // the three.
    const double o = root->isSplit() && root->axis == axis ? double(root->children.size()) + 1 : 2;
    LayoutChild added{LayoutNode::makeCard(id), 1 / o};
    // Moves the root's content away, so its axis and child count have to be read before this line.
    LayoutChild old{std::move(*root), 1 - 1 / o};
    std::vector<LayoutChild> children;
    if (edge == LayoutEdge::left || edge == LayoutEdge::top)
        children = {std::move(added), std::move(old)};
    else
        children = {std::move(old), std::move(added)};
    root = normalized(axis, std::move(children));
}

// Tries the closest matches first: a neighbouring card, the panel's edge, then a column inside a
// neighbouring split. Gives none when the column is not in this tree or is its only card, as it
// then has no neighbours.
std::optional<LayoutPlacement> LayoutTree::returnPlacement(const ColumnID& id,
                                                           const QSet<ColumnID>& present) const {
    if (!root)
        return std::nullopt;
    const auto path = find(id, *root);
    if (!path || path->isEmpty())
        return std::nullopt;

    const QList<int> parentPath = path->first(path->size() - 1);
    const LayoutNode* parent = nodeAt(parentPath, *root);
    if (!parent || parent->isCard())
        return std::nullopt;
    const int i = path->last();
    const int last = int(parent->children.size()) - 1;
    const bool stack = parent->axis == LayoutAxis::stack;
    auto beforeOf = [&](const ColumnID& c) {
        return stack ? LayoutPlacement::aboveOf(c) : LayoutPlacement::leftOf(c);
    };
    auto afterOf = [&](const ColumnID& c) {
        return stack ? LayoutPlacement::belowOf(c) : LayoutPlacement::rightOf(c);
    };

    const LayoutNode* next = i < last ? &parent->children[size_t(i + 1)].node : nullptr;
    const LayoutNode* previous = i > 0 ? &parent->children[size_t(i - 1)].node : nullptr;

    if (next && next->isCard() && present.contains(next->card))
        return beforeOf(next->card);
    if (previous && previous->isCard() && present.contains(previous->card))
        return afterOf(previous->card);
    // At either end of the root split the column had a whole side of the panel, so the edge goes
    // ahead of cards inside a neighbouring split.
    if (parentPath.isEmpty()) {
        if (i == 0)
            return LayoutPlacement::panelEdge(stack ? LayoutEdge::top : LayoutEdge::left);
        if (i == last)
            return LayoutPlacement::panelEdge(stack ? LayoutEdge::bottom : LayoutEdge::right);
    }
    if (next) {
        for (const ColumnID& c : next->columns()) {
            if (present.contains(c))
                return beforeOf(c);
        }
    }
    if (previous) {
        const QList<ColumnID> columns = previous->columns();
        // Runs backwards, because the last columns of the previous node come nearest to the old
        // place in tree order.
        for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
            if (present.contains(*it))
                return afterOf(*it);
        }
    }
    return std::nullopt;
}

LayoutTree LayoutTree::returning(const ColumnID& id, const LayoutTree& current) const {
    LayoutTree rest = *this;
    rest.remove(id);
    const bool had = contains(id);
    // When the current tree is exactly this one without the column, the remembered tree comes back
    // whole, with its old shares. Inserting would instead halve a neighbour's share or give an
    // even part at an edge.
    if (had && !rest.isEmpty() && !current.isEmpty() && rest.root == current.root)
        return *this;
    if (had && rest.isEmpty() && current.isEmpty())
        return *this;
    const QList<ColumnID> currentColumns = current.columns();
    const QSet<ColumnID> present(currentColumns.cbegin(), currentColumns.cend());
    LayoutTree result = current;
    result.insert(id, returnPlacement(id, present).value_or(LayoutPlacement::panelEdge(LayoutEdge::right)));
    return result;
}

QDebug operator<<(QDebug debug, const LayoutTree& tree) {
    const QDebugStateSaver saver(debug);
    // The nodes print themselves recursively; a tree without a root prints as LayoutTree(empty).
    debug.nospace() << "LayoutTree(";
    if (tree.root)
        debug << *tree.root;
    else
        debug << "empty";
    debug << ')';
    return debug;
}

} // namespace brindlet
