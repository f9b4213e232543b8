/*
 * Checks how a layout tree turns into points and how dragging a handle turns points back into
 * shares. distribute() is tested alone first, since whole-point lengths are what the later frame
 * and handle rectangles are made of. The remaining tests build small trees, ask for frames and
 * handles in a given rectangle, or change a tree in place through a handle that names a split by
 * its path and a gap by its index. Unusable numbers and handles that point nowhere must leave a
 * defined result.
 */
#include "LayoutBuilders.h"
#include "TestRegistry.h"
#include "core/Columns/LayoutTree.h"

#include <QTest>
#include <limits>

using namespace brindlet;
using namespace brindlet::test;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Smallest card width, smallest card height and the gap between neighbours, in that order.
const LayoutSizes sizes{160, 120, 8};
} // namespace

class TestLayoutGeometry : public QObject {
    Q_OBJECT

private slots:
    void minimumSize() {
        const LayoutTree tree = treeOf(rowOf(
            {child(card("a"), 0.5), child(stackOf({child(card("b"), 0.5), child(card("c"), 0.5)}), 0.5)}));
        // Along a split the minimums add up with the gap, across it the largest counts: 160 + 8 +
        // 160 = 328 wide, and the stack makes it 120 + 8 + 120 = 248 high.
        QCOMPARE(tree.minimumSize(sizes), QSizeF(328, 248));
        QCOMPARE(LayoutTree{}.minimumSize(sizes), QSizeF(0, 0));
        // NaN, negative and infinite sizes each count as 0, so one bad value cannot spread through
        // the sums.
        QCOMPARE(tree.minimumSize({kNaN, -5, kInf}), QSizeF(0, 0));
    }

    void distribute_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<QList<double>>("minimums");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("halves") << 500.0 << QList<double>{0.5, 0.5} << QList<double>{160, 160}
                                << QList<double>{250, 250};
        QTest::newRow("thirds") << 501.0 << QList<double>{1.0 / 3, 1.0 / 3, 1.0 / 3} << QList<double>{0, 0, 0}
                                << QList<double>{167, 167, 167};
        QTest::newRow("fraction dropped")
            << 500.6 << QList<double>{0.5, 0.5} << QList<double>{0, 0} << QList<double>{250, 250};
        // By share this would be 360 and 40. The second is raised to its minimum of 100 and the
        // first gets the remaining 300.
        QTest::newRow("short one lifted")
            << 400.0 << QList<double>{0.9, 0.1} << QList<double>{100, 100} << QList<double>{300, 100};
        // Together the minimums ask for 200. The total wins over them, so both end up below their
        // minimum instead of running past the panel.
        QTest::newRow("minimums cannot fit")
            << 150.0 << QList<double>{0.5, 0.5} << QList<double>{100, 100} << QList<double>{75, 75};
        // The total is cut to 300. The second needs 200.2, which leaves 99.8 for the first; that
        // is cut to 99, and the last takes the rest, 201, so the lengths still add up to 300.
        QTest::newRow("point moved to the last")
            << 300.5 << QList<double>{0.5, 0.5} << QList<double>{0, 200.2} << QList<double>{99, 201};
        QTest::newRow("no shares") << 100.0 << QList<double>{} << QList<double>{} << QList<double>{};
        QTest::newRow("NaN total") << kNaN << QList<double>{0.5, 0.5} << QList<double>{0, 0}
                                   << QList<double>{0, 0};
        QTest::newRow("negative total")
            << -10.0 << QList<double>{0.5, 0.5} << QList<double>{0, 0} << QList<double>{0, 0};
        QTest::newRow("NaN share") << 100.0 << QList<double>{kNaN, 1} << QList<double>{0, 0}
                                   << QList<double>{0, 100};
        // Zero shares are not evened out here: the first gets nothing and the last takes what is
        // left over. Making them equal is what normalized() does.
        QTest::newRow("zero shares") << 100.0 << QList<double>{0, 0} << QList<double>{0, 0}
                                     << QList<double>{0, 100};
        QTest::newRow("NaN minimum") << 100.0 << QList<double>{0.5, 0.5} << QList<double>{kNaN, kNaN}
                                     << QList<double>{50, 50};
        // The plain sum of these shares overflows to infinity, and dividing by it would give 0 for
        // both.
        QTest::newRow("shares summing past the double range")
            << 100.0 << QList<double>{1e308, 1e308} << QList<double>{0, 0} << QList<double>{50, 50};
        QTest::newRow("infinite total")
            << kInf << QList<double>{0.5, 0.5} << QList<double>{0, 0} << QList<double>{0, 0};
    }

    void distribute() {
        QFETCH(double, total);
        QFETCH(QList<double>, shares);
        QFETCH(QList<double>, minimums);
        QFETCH(QList<double>, expected);
        QCOMPARE(LayoutTree::distribute(total, shares, minimums), expected);
    }

    void framesAndHandles() {
        const LayoutTree tree = LayoutTree::row({col("a"), col("b")});
        const QRectF rect(0, 0, 508, 300);
        const auto frames = tree.frames(rect, sizes);
        QCOMPARE(frames.size(), 2);
        // The gap comes off before sharing: 508 - 8 = 500, so each card gets 250 and the second
        // starts at 250 + 8.
        QCOMPARE(frames.value(col("a")), QRectF(0, 0, 250, 300));
        QCOMPARE(frames.value(col("b")), QRectF(258, 0, 250, 300));
        const auto handles = tree.handles(rect, sizes);
        QCOMPARE(handles, (QList<LayoutHandle>{{{}, 0, LayoutAxis::row, QRectF(250, 0, 8, 300)}}));
        QVERIFY(LayoutTree{}.frames(rect, sizes).isEmpty());
        QCOMPARE(treeOf(card("a")).frames(rect, sizes).value(col("a")), rect);
    }

    void handlesInWalkOrder() {
        // row(stack(a, b), c): the stack's handle comes before the row's.
        const LayoutTree tree = treeOf(rowOf(
            {child(stackOf({child(card("a"), 0.5), child(card("b"), 0.5)}), 0.5), child(card("c"), 0.5)}));
        const auto handles = tree.handles(QRectF(10, 20, 508, 308), sizes);
        QCOMPARE(handles.size(), 2);
        // A path lists child indexes from the root, so {0} is the stack and an empty path the root
        // itself. The heights are (308 - 8) / 2 = 150, which puts this handle at 20 + 150 = 170.
        QCOMPARE(handles[0], (LayoutHandle{{0}, 0, LayoutAxis::stack, QRectF(10, 170, 250, 8)}));
        QCOMPARE(handles[1], (LayoutHandle{{}, 0, LayoutAxis::row, QRectF(260, 20, 8, 308)}));
        const auto frames = tree.frames(QRectF(10, 20, 508, 308), sizes);
        QCOMPARE(frames.value(col("a")), QRectF(10, 20, 250, 150));
        QCOMPARE(frames.value(col("b")), QRectF(10, 178, 250, 150));
        QCOMPARE(frames.value(col("c")), QRectF(268, 20, 250, 308));
    }

    void moveHandle_data() {
        QTest::addColumn<LayoutTree>("tree");
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("position");
        QTest::addColumn<LayoutTree>("expected");
        const LayoutTree ab = LayoutTree::row({col("a"), col("b")});
        // A position of 400 would leave b about 100 points. It stops at its minimum of 160, so a
        // gets 340 of the 500, a share of 0.68.
        QTest::newRow("limited by the minimum")
            << ab << QList<int>{} << 0 << 400.0
            << treeOf(rowOf({child(card("a"), 0.68), child(card("b"), 0.32)}));
        // The position is the middle of the handle: 204 less half the gap of 8 is 200, and 200 /
        // 500 is 0.4.
        QTest::newRow("free move") << ab << QList<int>{} << 0 << 204.0
                                   << treeOf(rowOf({child(card("a"), 0.4), child(card("b"), 0.6)}));
        QTest::newRow("last index moves nothing") << ab << QList<int>{} << 1 << 400.0 << ab;
        QTest::newRow("negative index moves nothing") << ab << QList<int>{} << -1 << 400.0 << ab;
        QTest::newRow("path into a card") << ab << QList<int>{0} << 0 << 400.0 << ab;
        QTest::newRow("path out of range") << ab << QList<int>{5} << 0 << 400.0 << ab;
        QTest::newRow("NaN position") << ab << QList<int>{} << 0 << kNaN << ab;
        QTest::newRow("card root") << treeOf(card("a")) << QList<int>{} << 0 << 100.0 << treeOf(card("a"));
        const LayoutTree three = LayoutTree::row({col("a"), col("b"), col("c")});
        LayoutTree threeMoved = three;
        // 492 points give 164 each; b cannot go below its minimum of 160; a keeps its share.
        threeMoved.root->children[1].share = 160 * (2.0 / 3) / 328;
        // The two neighbours share out only what they already had, 2/3 between them, so c grows to
        // 328 - 160 = 168 points and the shares still add up to 1.
        threeMoved.root->children[2].share = 2.0 / 3 - threeMoved.root->children[1].share;
        QTest::newRow("other handles stay") << three << QList<int>{} << 1 << 0.0 << threeMoved;
    }

    void moveHandle() {
        QFETCH(LayoutTree, tree);
        QFETCH(QList<int>, path);
        QFETCH(int, index);
        QFETCH(double, position);
        QFETCH(LayoutTree, expected);
        // The handle's own rectangle is left empty: path, index and the panel rectangle must be
        // enough to work out the move.
        tree.moveHandle({path, index, LayoutAxis::row, {}}, position, QRectF(0, 0, 508, 300), sizes);
        QVERIFY2(nearlyEqual(tree, expected), qPrintable(describe(tree)));
    }

    void moveHandleInNestedStack() {
        LayoutTree tree = treeOf(rowOf(
            {child(card("a"), 0.5), child(stackOf({child(card("b"), 0.5), child(card("c"), 0.5)}), 0.5)}));
        // The stack lies at x 258, height 508 - 8 = 500 split 250/250; drag its handle to y 300.
        tree.moveHandle({{1}, 0, LayoutAxis::stack, {}}, 300, QRectF(0, 0, 508, 508), sizes);
        const auto& stack = tree.root->children[1].node;
        // Half the gap comes off here too: 300 - 4 = 296 points for b, and the 204 left for c stay
        // above the minimum height of 120.
        QCOMPARE(stack.children[0].share, 296.0 / 500);
        QCOMPARE(tree.root->children[0].share, 0.5);
    }

    void evenOut() {
        LayoutTree tree =
            treeOf(rowOf({child(card("a"), 0.2), child(card("b"), 0.5), child(card("c"), 0.3)}));
        LayoutTree copy = tree;
        tree.evenOut({{}, 0, LayoutAxis::row, {}});
        // Only the two cards beside the handle are averaged, (0.2 + 0.5) / 2 = 0.35 each; c keeps
        // its 0.3.
        QVERIFY(nearlyEqual(
            tree, treeOf(rowOf({child(card("a"), 0.35), child(card("b"), 0.35), child(card("c"), 0.3)}))));
        // Index 2 is the last child, which has no neighbour after it, so nothing may change.
        copy.evenOut({{}, 2, LayoutAxis::row, {}});
        QCOMPARE(copy, treeOf(rowOf({child(card("a"), 0.2), child(card("b"), 0.5), child(card("c"), 0.3)})));
        // Here the handle only picks the split: all three children become equal, not just the pair
        // at index 0.
        copy.evenOutSplit({{}, 0, LayoutAxis::row, {}});
        QCOMPARE(copy, LayoutTree::row({col("a"), col("b"), col("c")}));

        LayoutTree nested = treeOf(rowOf(
            {child(card("a"), 0.2), child(stackOf({child(card("b"), 0.9), child(card("c"), 0.1)}), 0.8)}));
        // Takes no handle and reaches splits at every depth, so the inner stack is evened out as
        // well as the row.
        nested.evenOutAll();
        QCOMPARE(nested,
                 treeOf(rowOf({child(card("a"), 0.5),
                               child(stackOf({child(card("b"), 0.5), child(card("c"), 0.5)}), 0.5)})));
        LayoutTree single = treeOf(card("a"));
        single.evenOutAll();
        single.evenOut({{}, 0, LayoutAxis::row, {}});
        QCOMPARE(single, treeOf(card("a")));
    }
};

BRINDLET_TEST(TestLayoutGeometry)
#include "tst_LayoutGeometry.moc"
