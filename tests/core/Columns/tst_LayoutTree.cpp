/*
 * Checks the changes a layout tree goes through as columns leave, arrive, move and come back.
 * normalized() comes first because its rules, such as shares adding up to 1, no split with one
 * child and no split directly inside another of the same axis, shape what the other operations are
 * expected to return. remove() and insert() change a tree in place, and moving a column amounts to
 * taking it out and putting it in elsewhere. returnPlacement() and returning() work from a
 * remembered tree to find the place of a column that was away.
 */
#include "LayoutBuilders.h"
#include "TestRegistry.h"
#include "core/Columns/LayoutTree.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {
const double third = 1.0 / 3;
}

class TestLayoutTree : public QObject {
    Q_OBJECT

private slots:
    void row() {
        QVERIFY(LayoutTree::row({}).isEmpty());
        QCOMPARE(LayoutTree::row({col("a")}), treeOf(card("a")));
        QCOMPARE(LayoutTree::row({col("a"), col("b"), col("c")}),
                 treeOf(rowOf({child(card("a"), third), child(card("b"), third), child(card("c"), third)})));
        // columns() lists the cards in tree order, from left to right in a row.
        QCOMPARE(LayoutTree::row({col("a"), col("b")}).columns(), (QList<ColumnID>{col("a"), col("b")}));
    }

    void normalized_data() {
        QTest::addColumn<LayoutTree>("input"); // root split whose children are normalized
        QTest::addColumn<LayoutTree>("expected");
        // The lone child's share of 0.3 is lost, since a root card has no siblings to share with.
        QTest::newRow("one child becomes the child")
            << treeOf(rowOf({child(card("a"), 0.3)})) << treeOf(card("a"));
        QTest::newRow("shares scaled") << treeOf(rowOf({child(card("a"), 2), child(card("b"), 6)}))
                                       << treeOf(rowOf({child(card("a"), 0.25), child(card("b"), 0.75)}));
        // There is no sum to divide by, so the children are made equal instead of dividing by
        // zero.
        QTest::newRow("all zero become equal")
            << treeOf(rowOf({child(card("a"), 0), child(card("b"), 0)}))
            << treeOf(rowOf({child(card("a"), 0.5), child(card("b"), 0.5)}));
        // The inner row's children move up and divide its share of 0.5 in their own proportion:
        // 1/4 of it is 0.125 and 3/4 is 0.375.
        QTest::newRow("same axis flattened")
            << treeOf(rowOf(
                   {child(card("a"), 0.5), child(rowOf({child(card("b"), 1), child(card("c"), 3)}), 0.5)}))
            << treeOf(rowOf({child(card("a"), 0.5), child(card("b"), 0.125), child(card("c"), 0.375)}));
        QTest::newRow("other axis kept")
            << treeOf(rowOf({child(card("a"), 0.5),
                             child(stackOf({child(card("b"), 0.5), child(card("c"), 0.5)}), 0.5)}))
            << treeOf(rowOf({child(card("a"), 0.5),
                             child(stackOf({child(card("b"), 0.5), child(card("c"), 0.5)}), 0.5)}));
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        constexpr double kInf = std::numeric_limits<double>::infinity();
        // The card stays in the tree with a share of 0; a bad share never costs a column its
        // place.
        QTest::newRow("NaN share counts as 0") << treeOf(rowOf({child(card("a"), kNaN), child(card("b"), 1)}))
                                               << treeOf(rowOf({child(card("a"), 0), child(card("b"), 1)}));
        // Both shares turn into 0 first, and then the rule for all-zero shares makes them equal.
        QTest::newRow("infinite shares count as 0")
            << treeOf(rowOf({child(card("a"), kInf), child(card("b"), kInf)}))
            << treeOf(rowOf({child(card("a"), 0.5), child(card("b"), 0.5)}));
    }

    void normalized() {
        QFETCH(LayoutTree, input);
        QFETCH(LayoutTree, expected);
        // Only the axis and the children of the root go in. The input's root just carries them
        // through the table and is not itself expected back.
        auto result = LayoutTree::normalized(input.root->axis, input.root->children);
        QVERIFY(result);
        QVERIFY2(nearlyEqual(LayoutTree{result}, expected), qPrintable(describe(LayoutTree{result})));
    }

    void remove_data() {
        QTest::addColumn<LayoutTree>("tree");
        QTest::addColumn<QString>("id");
        QTest::addColumn<LayoutTree>("expected");
        const LayoutTree abc = LayoutTree::row({col("a"), col("b"), col("c")});
        // a and c keep 1/3 each, which is scaled up to 1/2 so that the shares add up to 1 again.
        // String literals may stand in a QString column because Qt Test converts them.
        QTest::newRow("middle of a row") << abc << "b" << LayoutTree::row({col("a"), col("c")});
        QTest::newRow("absent column") << abc << "x" << abc;
        QTest::newRow("last column") << treeOf(card("a")) << "a" << LayoutTree{};
        // Without c the stack has one child left, so b takes the stack's place in the row together
        // with its share of 0.5.
        QTest::newRow("one-child stack collapses")
            << treeOf(rowOf({child(card("a"), 0.5),
                             child(stackOf({child(card("b"), 0.5), child(card("c"), 0.5)}), 0.5)}))
            << "c" << treeOf(rowOf({child(card("a"), 0.5), child(card("b"), 0.5)}));
        QTest::newRow("empty tree") << LayoutTree{} << "a" << LayoutTree{};
    }

    void remove() {
        QFETCH(LayoutTree, tree);
        QFETCH(QString, id);
        QFETCH(LayoutTree, expected);
        tree.remove(ColumnID(id));
        QVERIFY2(nearlyEqual(tree, expected), qPrintable(describe(tree)));
    }

    void insert_data() {
        QTest::addColumn<LayoutTree>("tree");
        QTest::addColumn<QString>("id");
        QTest::addColumn<LayoutPlacement>("placement");
        QTest::addColumn<LayoutTree>("expected");

        const LayoutTree ab = LayoutTree::row({col("a"), col("b")});
        const LayoutTree abc = LayoutTree::row({col("a"), col("b"), col("c")});
        // The root already runs along this axis, so d joins it as an equal: it gets 1/3, and the
        // old halves shrink to 0.5 × 2/3 = 1/3.
        QTest::newRow("right edge of a row") << ab << "d" << LayoutPlacement::panelEdge(LayoutEdge::right)
                                             << LayoutTree::row({col("a"), col("b"), col("d")});
        // The edge lies across the root's axis, so the whole row becomes one child of a new stack
        // and d gets the other half.
        QTest::newRow("bottom edge of a row")
            << ab << "d" << LayoutPlacement::panelEdge(LayoutEdge::bottom)
            << treeOf(stackOf({child(*ab.root, 0.5), child(card("d"), 0.5)}));
        QTest::newRow("left edge of a card")
            << treeOf(card("a")) << "d" << LayoutPlacement::panelEdge(LayoutEdge::left)
            << LayoutTree::row({col("d"), col("a")});
        QTest::newRow("top edge of a stack")
            << treeOf(stackOf({child(card("a"), 0.5), child(card("b"), 0.5)})) << "d"
            << LayoutPlacement::panelEdge(LayoutEdge::top)
            << treeOf(stackOf({child(card("d"), third), child(card("a"), third), child(card("b"), third)}));
        // Below runs across the row, so b's place is taken by a stack of b and d that keeps b's
        // share of 0.5.
        QTest::newRow("below a card in a row")
            << ab << "d" << LayoutPlacement::belowOf(col("b"))
            << treeOf(rowOf({child(card("a"), 0.5),
                             child(stackOf({child(card("b"), 0.5), child(card("d"), 0.5)}), 0.5)}));
        // Along the row no new split is needed: b gives half of its 0.5 to d. Unlike at a panel
        // edge, a is not touched.
        QTest::newRow("right of a card in a row")
            << ab << "d" << LayoutPlacement::rightOf(col("b"))
            << treeOf(rowOf({child(card("a"), 0.5), child(card("b"), 0.25), child(card("d"), 0.25)}));
        QTest::newRow("left of a card in a row")
            << ab << "d" << LayoutPlacement::leftOf(col("a"))
            << treeOf(rowOf({child(card("d"), 0.25), child(card("a"), 0.25), child(card("b"), 0.5)}));
        // The target is found at any depth, and only its own share of the inner stack is halved.
        QTest::newRow("above a card deep in a row")
            << treeOf(rowOf({child(card("a"), 0.5),
                             child(stackOf({child(card("b"), 0.5), child(card("c"), 0.5)}), 0.5)}))
            << "d" << LayoutPlacement::aboveOf(col("c"))
            << treeOf(rowOf(
                   {child(card("a"), 0.5),
                    child(stackOf({child(card("b"), 0.5), child(card("d"), 0.25), child(card("c"), 0.25)}),
                          0.5)}));
        QTest::newRow("next to itself") << ab << "a" << LayoutPlacement::leftOf(col("a")) << ab;
        // The column is taken out before the target is looked for, leaving b and c at 1/2 each.
        // With no x to be found, a goes to the right edge instead of being lost, and all three end
        // at 1/3.
        QTest::newRow("absent target goes right") << abc << "a" << LayoutPlacement::rightOf(col("x"))
                                                  << LayoutTree::row({col("b"), col("c"), col("a")});
        // Taking a out first scales b and c to 0.5; c then gives up half. Done the other way round
        // the shares would come out differently.
        QTest::newRow("moving an existing column")
            << abc << "a" << LayoutPlacement::rightOf(col("c"))
            << treeOf(rowOf({child(card("b"), 0.5), child(card("c"), 0.25), child(card("a"), 0.25)}));
        // With no card to sit beside, the placement is ignored and the column becomes the root.
        QTest::newRow("into an empty tree")
            << LayoutTree{} << "a" << LayoutPlacement::belowOf(col("x")) << treeOf(card("a"));
        // Taking the column out empties the tree for a moment, so putting it back has to work from
        // an empty tree.
        QTest::newRow("moving the only column")
            << treeOf(card("a")) << "a" << LayoutPlacement::panelEdge(LayoutEdge::top) << treeOf(card("a"));

        const LayoutTree quarter = treeOf(rowOf({child(card("a"), 0.25), child(card("b"), 0.75)}));
        // A swap exchanges the identities only; the first place stays 0.25 wide whoever sits in
        // it.
        QTest::newRow("swap keeps shares with places")
            << quarter << "a" << LayoutPlacement::swapWith(col("b"))
            << treeOf(rowOf({child(card("b"), 0.25), child(card("a"), 0.75)}));
        // b leaves the tree here, as x takes over its place and share.
        QTest::newRow("swap with an absent column takes its place")
            << ab << "x" << LayoutPlacement::swapWith(col("b")) << LayoutTree::row({col("a"), col("x")});
        QTest::newRow("swap with itself") << ab << "a" << LayoutPlacement::swapWith(col("a")) << ab;
        // Unlike the other placements, a swap does not put the column into an empty tree, because
        // there is no place to take over.
        QTest::newRow("swap on an empty tree")
            << LayoutTree{} << "a" << LayoutPlacement::swapWith(col("b")) << LayoutTree{};
        QTest::newRow("swap with a column absent too")
            << ab << "x" << LayoutPlacement::swapWith(col("y")) << ab;
        // The target must be in the tree. Otherwise a would hand its place to a column that is not
        // on the panel.
        QTest::newRow("swap present with absent") << ab << "a" << LayoutPlacement::swapWith(col("y")) << ab;
        // A real column whose identity is the old stand-in text must not be confused with it.
        const QString standIn = QString(QChar(0)) + QStringLiteral("swap");
        const LayoutTree withStandIn = LayoutTree::row({col("a"), ColumnID(standIn), col("b")});
        QTest::newRow("swap beside a column named like a placeholder")
            << withStandIn << "a" << LayoutPlacement::swapWith(col("b"))
            << LayoutTree::row({col("b"), ColumnID(standIn), col("a")});
    }

    void insert() {
        QFETCH(LayoutTree, tree);
        QFETCH(QString, id);
        QFETCH(LayoutPlacement, placement);
        QFETCH(LayoutTree, expected);
        tree.insert(ColumnID(id), placement);
        QVERIFY2(nearlyEqual(tree, expected), qPrintable(describe(tree)));
        const QList<ColumnID> columns = tree.columns();
        // Whatever the placement, no column may appear twice. A set drops duplicates, so equal
        // sizes prove that there are none.
        QCOMPARE(QSet<ColumnID>(columns.cbegin(), columns.cend()).size(), columns.size());
    }

    // Must give the same tree as inserting a with swapWith(b), the first swap row above.
    void swapIsInsert() {
        LayoutTree tree = treeOf(rowOf({child(card("a"), 0.25), child(card("b"), 0.75)}));
        tree.swap(col("a"), col("b"));
        QCOMPARE(tree, treeOf(rowOf({child(card("b"), 0.25), child(card("a"), 0.75)})));
    }

    void returnPlacement_data() {
        QTest::addColumn<LayoutTree>("remembered");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("found");
        QTest::addColumn<LayoutPlacement>("expected");
        const LayoutTree abc = LayoutTree::row({col("a"), col("b"), col("c")});
        const LayoutTree nested = treeOf(
            stackOf({child(card("a"), 0.5),
                     child(rowOf({child(card("b"), 0.5),
                                  child(stackOf({child(card("c"), 0.5), child(card("d"), 0.5)}), 0.5)}),
                           0.5)}));
        // Both neighbours are present, and the one that follows is preferred.
        QTest::newRow("next sibling present")
            << abc << "b" << QStringList{"a", "c"} << true << LayoutPlacement::leftOf(col("c"));
        QTest::newRow("previous sibling present")
            << abc << "b" << QStringList{"a"} << true << LayoutPlacement::rightOf(col("a"));
        // With no neighbour left, only the first and the last child of the root have a place that
        // can still be named, the panel edge on their side. The middle child below has none.
        QTest::newRow("first of the root")
            << abc << "a" << QStringList{} << true << LayoutPlacement::panelEdge(LayoutEdge::left);
        QTest::newRow("last of the root")
            << abc << "c" << QStringList{} << true << LayoutPlacement::panelEdge(LayoutEdge::right);
        QTest::newRow("middle, nothing present") << abc << "b" << QStringList{} << false << LayoutPlacement{};
        // The next sibling is the stack of c and d, and its first present column stands for it.
        // The side comes from the row that holds b, hence left of d and not above it.
        QTest::newRow("next subtree, first present")
            << nested << "b" << QStringList{"d"} << true << LayoutPlacement::leftOf(col("d"));
        // d follows c but is absent, so the search turns back to the stack before it and takes the
        // last column present there. b is missing, which leaves a.
        QTest::newRow("previous subtree, last present")
            << treeOf(rowOf({child(stackOf({child(card("a"), 0.5), child(card("b"), 0.5)}), third),
                             child(card("c"), third), child(card("d"), third)}))
            << "c" << QStringList{"a"} << true << LayoutPlacement::rightOf(col("a"));
        // Inside a stack the same rule speaks of above instead of left.
        QTest::newRow("stack sibling")
            << nested << "c" << QStringList{"d"} << true << LayoutPlacement::aboveOf(col("d"));
        QTest::newRow("root card") << treeOf(card("a")) << "a" << QStringList{} << false << LayoutPlacement{};
        QTest::newRow("absent") << abc << "x" << QStringList{"a"} << false << LayoutPlacement{};
    }

    void returnPlacement() {
        QFETCH(LayoutTree, remembered);
        QFETCH(QString, id);
        QFETCH(QStringList, present);
        QFETCH(bool, found);
        QFETCH(LayoutPlacement, expected);
        QSet<ColumnID> presentSet;
        for (const QString& p : present)
            presentSet.insert(ColumnID(p));
        const auto placement = remembered.returnPlacement(ColumnID(id), presentSet);
        QCOMPARE(placement.has_value(), found);
        // Rows without a result carry a default placement just to fill the column, so it must not
        // be compared.
        if (found)
            QCOMPARE(*placement, expected);
    }

    void returning() {
        const LayoutTree remembered = LayoutTree::row({col("a"), col("b"), col("c")});
        LayoutTree rest = remembered;
        rest.remove(col("b"));
        // A plain insert left of c would give shares of 1/2, 1/4 and 1/4. The rest is exactly the
        // remembered tree without b, so the remembered shares must come back as they were.
        QCOMPARE(remembered.returning(col("b"), rest), remembered);

        const LayoutTree reordered = LayoutTree::row({col("c"), col("a")});
        // The order has changed, so the remembered tree no longer fits. b goes left of c, its next
        // neighbour, and takes half of c's 0.5.
        QVERIFY(nearlyEqual(
            remembered.returning(col("b"), reordered),
            treeOf(rowOf({child(card("b"), 0.25), child(card("c"), 0.25), child(card("a"), 0.5)}))));

        // Nothing else is on the panel, so b stands alone; a must not come back along with it.
        QCOMPARE(LayoutTree::row({col("a"), col("b")}).returning(col("b"), LayoutTree{}), treeOf(card("b")));
        QCOMPARE(treeOf(card("b")).returning(col("b"), LayoutTree{}), treeOf(card("b")));
        // Not remembered at all: the right edge.
        QCOMPARE(LayoutTree{}.returning(col("b"), treeOf(card("a"))), LayoutTree::row({col("a"), col("b")}));
    }
};

BRINDLET_TEST(TestLayoutTree)
#include "tst_LayoutTree.moc"
