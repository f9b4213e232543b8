/*
 * Checks where a dragged column would land for a given pointer position. twoCards() builds one
 * fixed panel, and each table row varies the point, whether placement is free, and the slack
 * around the cards; LayoutDropZones::placement() answers with a panel edge, a place beside a card,
 * a swap, or nothing. The last test calls placementOnCard() directly, to reach a card without
 * height.
 */
#include "TestRegistry.h"
#include "core/Columns/LayoutDropZones.h"

#include <QTest>

using namespace brindlet;

using Placement = std::optional<LayoutPlacement>;
// An empty Placement means that a drop there does nothing. Qt Test wants the streamed value to
// have exactly the column's type, which is why the rows wrap every LayoutPlacement in it.
Q_DECLARE_METATYPE(Placement)

namespace {

const ColumnID files(QStringLiteral("files"));
const ColumnID notes(QStringLiteral("notes"));

// Two cards side by side with a gap of 8 in a panel of 600 × 400; the dragged column lies in a
// small frame over the lower right of notes.
LayoutDropZones::Geometry twoCards(bool free, double slack) {
    LayoutDropZones::Geometry geometry;
    geometry.bounds = QRectF(0, 0, 600, 400);
    geometry.ownFrame = QRectF(440, 300, 40, 40);
    // The order counts: a point in the gap can be within the slack of both cards, and the first
    // one listed wins. Files spans x 100 to 300, notes 308 to 508.
    geometry.others = {{files, QRectF(100, 50, 200, 300)}, {notes, QRectF(308, 50, 200, 300)}};
    geometry.free = free;
    geometry.slack = slack;
    return geometry;
}

} // namespace

class TestLayoutDropZones : public QObject {
    Q_OBJECT

private slots:
    void placement_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("free");
        QTest::addColumn<double>("slack");
        QTest::addColumn<Placement>("expected");
        const double cards = LayoutDropZones::cardsSlack;
        const auto edge = [](LayoutEdge e) { return Placement(LayoutPlacement::panelEdge(e)); };

        QTest::newRow("outside the bounds") << QPointF(-1, 200) << true << cards << Placement();
        QTest::newRow("left band") << QPointF(17.9, 200) << true << cards << edge(LayoutEdge::left);
        // The band is 18 points deep with its inner limit left out, and x 18 is still too far from
        // files, which starts at 100.
        QTest::newRow("just past the left band") << QPointF(18, 200) << true << cards << Placement();
        QTest::newRow("right band") << QPointF(582.5, 200) << true << cards << edge(LayoutEdge::right);
        QTest::newRow("top band, free") << QPointF(200, 10) << true << cards << edge(LayoutEdge::top);
        QTest::newRow("top band, columns: no edge there")
            << QPointF(200, 10) << false << cards << Placement();
        QTest::newRow("bottom band, free") << QPointF(200, 395) << true << cards << edge(LayoutEdge::bottom);

        QTest::newRow("middle swaps")
            << QPointF(200, 200) << true << cards << Placement(LayoutPlacement::swapWith(files));
        // The box starts 30% in from the left and the top: 100 + 0.3 × 200 = 160 and 50 + 0.3 ×
        // 300 = 140. Its corner belongs to it.
        QTest::newRow("corner of the swap box")
            << QPointF(160, 140) << true << cards << Placement(LayoutPlacement::swapWith(files));
        QTest::newRow("just outside the swap box")
            << QPointF(159, 140) << true << cards << Placement(LayoutPlacement::leftOf(files));
        QTest::newRow("right part") << QPointF(290, 200) << true << cards
                                    << Placement(LayoutPlacement::rightOf(files));
        QTest::newRow("near the top, free")
            << QPointF(200, 60) << true << cards << Placement(LayoutPlacement::aboveOf(files));
        // Without free placement only left and right are open. The point is 90 from the left side
        // and 110 from the right, so left wins although the top is just 10 away.
        QTest::newRow("near the top, columns: the nearer side")
            << QPointF(190, 60) << false << cards << Placement(LayoutPlacement::leftOf(files));
        QTest::newRow("near the bottom, free")
            << QPointF(200, 340) << true << cards << Placement(LayoutPlacement::belowOf(files));
        // Distances count as parts of the card's size: 30 / 200 and 45 / 300 are both 0.15, and
        // the tie goes to the side.
        QTest::newRow("as near left as the top: left")
            << QPointF(130, 95) << true << cards << Placement(LayoutPlacement::leftOf(files));

        QTest::newRow("in the gap: the first card in tree order")
            << QPointF(304, 200) << true << cards << Placement(LayoutPlacement::rightOf(files));
        QTest::newRow("in the gap, edge to edge: no card")
            << QPointF(304, 200) << true << LayoutDropZones::edgeToEdgeSlack << Placement();
        // The point also lies inside notes, so the column's own frame has to take precedence.
        QTest::newRow("over its own frame") << QPointF(460, 320) << true << cards << Placement();
    }
    void placement() {
        QFETCH(QPointF, point);
        QFETCH(bool, free);
        QFETCH(double, slack);
        QFETCH(Placement, expected);
        QCOMPARE(LayoutDropZones::placement(twoCards(free, slack), point), expected);
    }

    // A frame thinner than a point is measured as one point long.
    void flatCard() {
        // With the height taken as 1, y 50.5 is halfway down and falls in the swap box, while 50.9
        // is only 0.1 from the bottom.
        const QRectF flat(100, 50, 200, 0);
        QCOMPARE(LayoutDropZones::placementOnCard(files, flat, QPointF(200, 50.5), true),
                 LayoutPlacement::swapWith(files));
        QCOMPARE(LayoutDropZones::placementOnCard(files, flat, QPointF(200, 50.9), true),
                 LayoutPlacement::belowOf(files));
    }
};

BRINDLET_TEST(TestLayoutDropZones)
#include "tst_LayoutDropZones.moc"
