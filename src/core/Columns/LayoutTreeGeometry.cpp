/*
 * Turns a tree of row and column splits into rectangles, and handle drags back into shares. Sizes
 * pass through usable() first; minimumSizeOf then gathers minimum sizes from the cards upward, and
 * distribute fits shares and minimums into one length. Walk lays out the whole tree this way,
 * while splitAt repeats the same sums along a single path, so the two must stay in step or a drag
 * would be measured against another rectangle than the one laid out. Moving and evening out change
 * shares only, so frames and handles have to be asked for again afterwards.
 */
#include "core/Columns/LayoutTree.h"

#include <cmath>
#include <limits>

namespace brindlet {

namespace {

// Smallest divisor used in distribute, so that shares adding up to 0 give lengths of 0 instead of
// a division by zero.
constexpr double epsilon = std::numeric_limits<double>::epsilon();

// Geometry is only defined for finite, non-negative lengths; anything else counts as 0.
double length(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

LayoutSizes usable(const LayoutSizes& sizes) {
    return {length(sizes.minWidth), length(sizes.minHeight), length(sizes.spacing)};
}

// Children add up along the split's axis, and the largest counts across it: two cards of 200 by
// 100 in a row with spacing 8 need 408 by 100.
QSizeF minimumSizeOf(const LayoutNode& node, const LayoutSizes& sizes) {
    if (node.isCard())
        return {sizes.minWidth, sizes.minHeight};
    // size() is unsigned, so size() - 1 would wrap to a huge number for an empty split.
    const double gaps = sizes.spacing * double(node.children.size() > 0 ? node.children.size() - 1 : 0);
    double along = gaps;
    double across = 0;
    for (const LayoutChild& child : node.children) {
        const QSizeF size = minimumSizeOf(child.node, sizes);
        if (node.axis == LayoutAxis::row) {
            along += size.width();
            across = std::max(across, size.height());
        } else {
            along += size.height();
            across = std::max(across, size.width());
        }
    }
    return node.axis == LayoutAxis::row ? QSizeF(along, across) : QSizeF(across, along);
}

double minimumAlong(const LayoutNode& node, LayoutAxis axis, const LayoutSizes& sizes) {
    const QSizeF size = minimumSizeOf(node, sizes);
    return axis == LayoutAxis::row ? size.width() : size.height();
}

QList<double> childLengths(const LayoutNode& split, double available, const LayoutSizes& sizes) {
    QList<double> shares;
    QList<double> minimums;
    for (const LayoutChild& child : split.children) {
        shares.append(child.share);
        minimums.append(minimumAlong(child.node, split.axis, sizes));
    }
    return LayoutTree::distribute(available, shares, minimums);
}

double lengthAlong(const QRectF& rect, LayoutAxis axis) {
    return axis == LayoutAxis::row ? rect.width() : rect.height();
}

double originAlong(const QRectF& rect, LayoutAxis axis) {
    return axis == LayoutAxis::row ? rect.x() : rect.y();
}

QRectF childRect(const QRectF& rect, LayoutAxis axis, double pos, double length) {
    return axis == LayoutAxis::row ? QRectF(pos, rect.y(), length, rect.height())
                                   : QRectF(rect.x(), pos, rect.width(), length);
}

// One traversal serves both queries; the output left null is skipped. Each child receives its
// finished rectangle and its path, the list of child indexes from the root down.
struct Walk {
    const LayoutSizes& sizes;
    QHash<ColumnID, QRectF>* frames = nullptr;
    QList<LayoutHandle>* handles = nullptr;

    void layout(const LayoutNode& node, const QRectF& rect, const QList<int>& path) {
        if (node.isCard()) {
            if (frames)
                frames->insert(node.card, rect);
            return;
        }
        const qsizetype n = qsizetype(node.children.size());
        // If the gaps alone are longer than rect, every child gets length 0, yet positions still
        // advance by the spacing.
        const double available = std::max(lengthAlong(rect, node.axis) - double(n - 1) * sizes.spacing, 0.0);
        const QList<double> lengths = childLengths(node, available, sizes);
        double pos = originAlong(rect, node.axis);
        for (qsizetype i = 0; i < n; ++i) {
            layout(node.children[size_t(i)].node, childRect(rect, node.axis, pos, lengths[i]),
                   path + QList<int>{int(i)});
            // pos now stands where the gap after child i starts. The handle stores the split's
            // path and this i, from which moveHandle finds children i and i + 1 again.
            pos += lengths[i];
            if (i < n - 1 && handles)
                handles->append({path, int(i), node.axis, childRect(rect, node.axis, pos, sizes.spacing)});
            pos += sizes.spacing;
        }
    }
};

// The split at path and its rectangle, laid out along the path only.
LayoutNode* splitAt(const QList<int>& path, LayoutNode& root, const QRectF& rect, const LayoutSizes& sizes,
                    QRectF* splitRect) {
    // An empty path means the root. A path that runs through a card, past the children or ends at
    // a card gives null. The result points into the tree itself, so callers edit its shares in
    // place.
    LayoutNode* node = &root;
    QRectF current = rect;
    for (int index : path) {
        if (node->isCard() || index < 0 || size_t(index) >= node->children.size())
            return nullptr;
        const qsizetype n = qsizetype(node->children.size());
        const double available =
            std::max(lengthAlong(current, node->axis) - double(n - 1) * sizes.spacing, 0.0);
        const QList<double> lengths = childLengths(*node, available, sizes);
        double offset = double(index) * sizes.spacing;
        for (int k = 0; k < index; ++k)
            offset += lengths[k];
        current = childRect(current, node->axis, originAlong(current, node->axis) + offset, lengths[index]);
        node = &node->children[size_t(index)].node;
    }
    if (!node->isSplit())
        return nullptr;
    if (splitRect)
        *splitRect = current;
    return node;
}

LayoutNode* splitAt(const QList<int>& path, LayoutNode& root) {
    LayoutNode* node = &root;
    for (int index : path) {
        if (node->isCard() || index < 0 || size_t(index) >= node->children.size())
            return nullptr;
        node = &node->children[size_t(index)].node;
    }
    return node->isSplit() ? node : nullptr;
}

void evenOutEverySplit(LayoutNode& node) {
    if (node.isCard())
        return;
    const double share = 1.0 / double(node.children.size());
    for (LayoutChild& child : node.children) {
        child.share = share;
        evenOutEverySplit(child.node);
    }
}

} // namespace

QSizeF LayoutTree::minimumSize(const LayoutSizes& sizes) const {
    return root ? minimumSizeOf(*root, usable(sizes)) : QSizeF(0, 0);
}

QHash<ColumnID, QRectF> LayoutTree::frames(const QRectF& rect, const LayoutSizes& sizes) const {
    QHash<ColumnID, QRectF> result;
    if (root) {
        const LayoutSizes clean = usable(sizes);
        Walk{clean, &result, nullptr}.layout(*root, rect, {});
    }
    return result;
}

QList<LayoutHandle> LayoutTree::handles(const QRectF& rect, const LayoutSizes& sizes) const {
    QList<LayoutHandle> result;
    if (root) {
        const LayoutSizes clean = usable(sizes);
        Walk{clean, nullptr, &result}.layout(*root, rect, {});
    }
    return result;
}

// Works in four steps: proportional lengths, raising short entries to their minimum at the cost of
// the others, rounding to whole numbers, and a repair of the last entry. A total of 1000 with
// shares 1, 1, 2 and minimums 300, 100, 100 starts as 250, 250, 500. The missing 50 comes out of
// the spare 150 and 400 in proportion, leaving about 300, 236.4, 463.6, which becomes 300, 236,
// 464. Absent minimums count as 0.
QList<double> LayoutTree::distribute(double total, const QList<double>& shares,
                                     const QList<double>& minimums) {
    const qsizetype n = shares.size();
    if (n == 0)
        return {};
    total = length(total);
    QList<double> minimum(n, 0.0);
    for (qsizetype k = 0; k < n && k < minimums.size(); ++k)
        minimum[k] = length(minimums[k]);

    QList<double> share(n);
    double shareSum = 0;
    double largest = 0;
    for (qsizetype k = 0; k < n; ++k) {
        share[k] = length(shares[k]);
        shareSum += share[k];
        largest = std::max(largest, share[k]);
    }
    if (!std::isfinite(shareSum)) {
        // Finite shares whose sum overflows: their proportions still count.
        shareSum = 0;
        for (double& s : share) {
            s /= largest;
            shareSum += s;
        }
    }
    QList<double> len(n);
    for (qsizetype k = 0; k < n; ++k)
        len[k] = share[k] / std::max(shareSum, epsilon) * total;

    double minimumSum = 0;
    double ceilingSum = 0;
    for (double m : minimum) {
        minimumSum += m;
        ceilingSum += std::ceil(m);
    }
    const double whole = std::floor(total);
    // Results are whole numbers, so the minimums must also fit once rounded up: 49.5 and 50.5 fit
    // into 100, but 50 and 51 do not, and then the rounding below ignores them.
    const bool fits = whole >= ceilingSum;

    // With too little room for the minimums, the plain proportions stand.
    if (total >= minimumSum) {
        for (qsizetype round = 0; round < n; ++round) {
            QList<bool> isShort(n, false);
            double deficit = 0;
            bool any = false;
            for (qsizetype k = 0; k < n; ++k) {
                if (len[k] < minimum[k] - 0.001) {
                    isShort[k] = true;
                    any = true;
                    deficit += minimum[k] - len[k];
                    len[k] = minimum[k];
                }
            }
            if (!any)
                break;
            double surplus = 0;
            bool donors = false;
            for (qsizetype k = 0; k < n; ++k) {
                if (!isShort[k] && len[k] > minimum[k]) {
                    donors = true;
                    surplus += len[k] - minimum[k];
                }
            }
            if (!donors || surplus <= 0)
                break;
            for (qsizetype k = 0; k < n; ++k) {
                // Each donor gives in proportion to its spare length, not its size, so as long as
                // the deficit is no larger than the surplus none falls below its own minimum.
                if (!isShort[k] && len[k] > minimum[k])
                    len[k] -= (len[k] - minimum[k]) * deficit / surplus;
            }
        }
    }

    QList<double> result(n, 0.0);
    double others = 0;
    for (qsizetype k = 0; k < n - 1; ++k) {
        // The small addition keeps a length such as 249.9999, left by inexact division, from
        // dropping to 249.
        double r = std::floor(len[k] + 0.001);
        if (fits)
            r = std::max(r, std::ceil(minimum[k]));
        result[k] = std::max(r, 0.0);
        others += result[k];
    }
    // The last entry takes the remainder, so the fractions cut from the others leave no gap.
    result[n - 1] = std::max(whole - others, 0.0);

    const double lastMinimum = std::ceil(minimum[n - 1]);
    if (fits && n > 1 && result[n - 1] < lastMinimum) {
        // Rounding the others up to their minimums can starve the last entry. Lengths 5.1, 10.5,
        // 5.1 with minimums 5.1, 0, 5.1 round to 6, 10, 4; single units then move from entries
        // above their rounded minimum until the result is 6, 8, 6.
        const qsizetype steps = 64 * (n - 1);
        for (qsizetype step = 0; step < steps && result[n - 1] < lastMinimum; ++step) {
            const qsizetype k = step % (n - 1);
            if (result[k] > std::ceil(minimum[k])) {
                result[k] -= 1;
                result[n - 1] += 1;
            }
        }
    }
    return result;
}

void LayoutTree::moveHandle(const LayoutHandle& handle, double position, const QRectF& rect,
                            const LayoutSizes& sizes) {
    if (!root || root->isCard() || !std::isfinite(position))
        return;
    const LayoutSizes clean = usable(sizes);
    QRectF splitRect;
    LayoutNode* split = splitAt(handle.path, *root, rect, clean, &splitRect);
    if (!split)
        return;
    const LayoutAxis axis = split->axis;
    const qsizetype n = qsizetype(split->children.size());
    const double available = lengthAlong(splitRect, axis) - double(n - 1) * clean.spacing;
    if (!(available > 0))
        return;
    const QList<double> lengths = childLengths(*split, available, clean);
    const int i = handle.index;
    if (i < 0 || i + 1 >= n)
        return;
    double before = 0;
    for (int k = 0; k < i; ++k)
        before += lengths[k];
    const double pair = lengths[i] + lengths[i + 1];
    if (!(pair > 0))
        return;
    const double start = double(i) * clean.spacing + before;
    const double minA = minimumAlong(split->children[size_t(i)].node, axis, clean);
    const double minB = minimumAlong(split->children[size_t(i + 1)].node, axis, clean);
    // position is where the middle of the handle should lie, hence the half spacing. With origin
    // 0, spacing 8, i = 1 and a first child of 300, start is 308, and position 560 asks for 560 -
    // 308 - 4 = 248.
    const double wanted = position - originAlong(splitRect, axis) - start - clean.spacing / 2;
    // Bounding both limits by half the pair keeps low from exceeding high when the minimums do not
    // fit together: a pair of 300 with minimums of 200 each is held at 150.
    const double low = std::min(pair / 2, minA);
    const double high = std::max(pair - minB, pair / 2);
    const double newLength = std::min(high, std::max(wanted, low));
    LayoutChild& a = split->children[size_t(i)];
    LayoutChild& b = split->children[size_t(i + 1)];
    const double sum = a.share + b.share;
    // The two shares keep their sum, so the other children are not affected: a sum of 0.5 over a
    // pair of 500 and a new length of 200 give 0.2 and 0.3.
    a.share = newLength * sum / pair;
    b.share = sum - a.share;
}

void LayoutTree::evenOut(const LayoutHandle& handle) {
    if (!root)
        return;
    LayoutNode* split = splitAt(handle.path, *root);
    if (!split || handle.index < 0 || size_t(handle.index) + 1 >= split->children.size())
        return;
    LayoutChild& a = split->children[size_t(handle.index)];
    LayoutChild& b = split->children[size_t(handle.index) + 1];
    const double half = (a.share + b.share) / 2;
    a.share = half;
    b.share = half;
}

// Covers all children of the handle's split, so handle.index is not read; splits nested inside
// keep their shares.
void LayoutTree::evenOutSplit(const LayoutHandle& handle) {
    if (!root)
        return;
    LayoutNode* split = splitAt(handle.path, *root);
    if (!split)
        return;
    const double share = 1.0 / double(split->children.size());
    for (LayoutChild& child : split->children)
        child.share = share;
}

void LayoutTree::evenOutAll() {
    if (root)
        evenOutEverySplit(*root);
}

} // namespace brindlet
