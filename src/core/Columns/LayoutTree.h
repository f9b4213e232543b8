#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutHandle.h"
#include "core/Columns/LayoutNode.h"
#include "core/Columns/LayoutPlacement.h"
#include "core/Columns/LayoutSizes.h"
#include "core/JSONValue.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <optional>
#include <vector>

class QDebug;

namespace brindlet {

// The split tree in which the panel's columns lie. A column occurs at most once; splits made by
// normalized() have two or more children, none of them a split of their own axis, and shares of at
// least 0 that add up to 1.
struct LayoutTree {
    std::optional<LayoutNode> root; // none: the panel shows no column

    // Structure --------------------------------------------------------------------------------------
    static LayoutTree row(const QList<ColumnID>& columns);

    bool isEmpty() const { return !root.has_value(); }
    QList<ColumnID> columns() const;
    bool contains(const ColumnID& id) const;

    void remove(const ColumnID& id);
    // Puts the column at the placement, moving it when it is already in the tree.
    void insert(const ColumnID& id, const LayoutPlacement& placement);
    void swap(const ColumnID& a, const ColumnID& b) { insert(a, LayoutPlacement::swapWith(b)); }

    // Called on a remembered tree: current with the column put back where this tree had it.
    LayoutTree returning(const ColumnID& id, const LayoutTree& current) const;
    // Called on a remembered tree: the placement beside the column's old neighbours in present.
    std::optional<LayoutPlacement> returnPlacement(const ColumnID& id, const QSet<ColumnID>& present) const;

    static std::optional<LayoutNode> normalized(LayoutAxis axis, std::vector<LayoutChild> children);

    // Geometry (points; every split child's length along its axis is whole) -----------------------
    // Sizes that are not finite or are negative count as 0.
    QSizeF minimumSize(const LayoutSizes& sizes) const;
    QHash<ColumnID, QRectF> frames(const QRectF& rect, const LayoutSizes& sizes) const;
    QList<LayoutHandle> handles(const QRectF& rect, const LayoutSizes& sizes) const;
    // Moves the handle's centre as close to position (x for a row, y for a stack) as the minimum
    // sizes allow; a position that is not finite changes nothing.
    void moveHandle(const LayoutHandle& handle, double position, const QRectF& rect,
                    const LayoutSizes& sizes);
    // Whole-point lengths, one per share. A total that is not finite or negative counts as 0; shares
    // and minimums that are not finite or negative count as 0.
    static QList<double> distribute(double total, const QList<double>& shares, const QList<double>& minimums);
    void evenOut(const LayoutHandle& handle);
    void evenOutSplit(const LayoutHandle& handle);
    void evenOutAll();

    // JSON ------------------------------------------------------------------------------------------
    // null for the empty tree.
    JSONValue json() const;
    // Strict: any bad field rejects the whole tree; null reads as the empty tree.
    static std::optional<LayoutTree> fromJson(const JSONValue& value);
    // One node at a depth (the root is at depth 0), normalized; no test for repeated columns.
    static std::optional<LayoutNode> readNode(const JSONValue& value, int depth = 0);

    static constexpr int maximumDepth = 32;
    static constexpr int maximumChildren = 64;
    static constexpr int maximumCardLength = 128; // user-perceived characters

    friend bool operator==(const LayoutTree&, const LayoutTree&) = default;
};

QDebug operator<<(QDebug debug, const LayoutTree& tree);

} // namespace brindlet
