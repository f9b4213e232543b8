/*
 * Checks where a floating window goes when the screens may have changed since it was saved. One
 * test decides whether a frame is fully visible, another picks the screen a frame belongs to, and
 * the last covers the complete placement. A visible frame stays put. Otherwise its position is
 * carried over from the saved screen, pulled inside or centred, and its size is fitted to the
 * chosen screen.
 */
#include "TestRegistry.h"
#include "core/Columns/FloatingPlacement.h"

#include <QTest>

using namespace brindlet;

namespace {
// The screens share the edge at x = 1440, but the second is 100 pt shorter, so a frame can cross
// the edge and still hang off one of them.
const QRectF left(0, 0, 1440, 875);
const QRectF right(1440, 0, 1280, 775);
} // namespace

class TestFloatingPlacement : public QObject {
    Q_OBJECT

private slots:
    void inSight_data() {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<bool>("expected");
        QTest::newRow("flush with the edges") << left << QList{left} << true;
        QTest::newRow("over the edge by less than 1 pt") << QRectF(-0.5, 10, 300, 200) << QList{left} << true;
        // 1141 + 300 = 1441 is a full point past the edge. The tolerance is below one point, so
        // the half point in the row above passes.
        QTest::newRow("over the right edge by 1 pt") << QRectF(1141, 10, 300, 200) << QList{left} << false;
        QTest::newRow("over the left edge by 1.5 pt") << QRectF(-1.5, 10, 300, 200) << QList{left} << false;
        QTest::newRow("over the top by 1 pt") << QRectF(10, 676, 300, 200) << QList{left} << false;
        // The screens count together: 140 pt lie on the first and 160 pt on the second, with
        // nothing uncovered.
        QTest::newRow("straddling two screens") << QRectF(1300, 100, 300, 200) << QList{left, right} << true;
        // The frame reaches y = 800, but the second screen ends at 775, so its part beyond x =
        // 1440 is not fully covered.
        QTest::newRow("corner off the lower second screen")
            << QRectF(1300, 600, 300, 200) << QList{left, right} << false;
        // Lying wholly on a screen is not enough: a frame 2 pt wide does not count as in sight.
        QTest::newRow("too small to grab") << QRectF(10, 10, 2, 50) << QList{left} << false;
        QTest::newRow("no screens") << QRectF(10, 10, 300, 200) << QList<QRectF>{} << false;
    }

    void inSight() {
        QFETCH(QRectF, frame);
        QFETCH(QList<QRectF>, screens);
        QFETCH(bool, expected);
        QCOMPARE(FloatingPlacement::inSight(frame, screens), expected);
    }

    void screenForFrame_data() {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<std::optional<QRectF>>("expected");
        // The frame covers 100 pt of the left screen's width and 200 pt of the right one's.
        QTest::newRow("largest overlap")
            << QRectF(1340, 100, 300, 200) << QList{left, right} << std::optional<QRectF>(right);
        // Both overlaps are 100 pt wide, so list order decides. The right screen is listed first
        // here to show that position on the desktop does not.
        QTest::newRow("equal overlaps: the first")
            << QRectF(1340, 100, 200, 200) << QList{right, left} << std::optional<QRectF>(right);
        // The frame starts 280 pt beyond the right screen's edge at 2720 and much farther from the
        // left one.
        QTest::newRow("no overlap: the nearest")
            << QRectF(3000, 100, 200, 200) << QList{left, right} << std::optional<QRectF>(right);
        QTest::newRow("no screens") << QRectF(0, 0, 10, 10) << QList<QRectF>{} << std::optional<QRectF>();
    }

    void screenForFrame() {
        QFETCH(QRectF, frame);
        QFETCH(QList<QRectF>, screens);
        QFETCH(std::optional<QRectF>, expected);
        QCOMPARE(FloatingPlacement::screen(frame, screens), expected);
    }

    void place_data() {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<std::optional<QRectF>>("savedOn");
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<QSizeF>("minimum");
        QTest::addColumn<QRectF>("expected");
        const QSizeF small(160, 76);
        // Visibility is checked first, so the saved screen, which is not even connected, has no
        // influence.
        QTest::newRow("in sight stays, whatever it was saved on")
            << QRectF(100, 100, 400, 300) << std::optional<QRectF>(right) << QList{left} << small
            << QRectF(100, 100, 400, 300);
        // Top-left corner of the removed right screen lands on the top-left corner of the left one.
        QTest::newRow("removed screen: same fractions")
            << QRectF(1440, 775 - 300, 400, 300) << std::optional<QRectF>(right) << QList{left} << small
            << QRectF(0, 875 - 300, 400, 300);
        // The fraction is the offset divided by the free space: (2320 - 1440) / (1280 - 400) = 1.
        // On the new screen that gives 1 * (1440 - 400) = 1040.
        QTest::newRow("removed screen: against the right edge")
            << QRectF(2720 - 400, 0, 400, 300) << std::optional<QRectF>(right) << QList{left} << small
            << QRectF(1440 - 400, 0, 400, 300);
        // Size is cut to the screen before positioning, here from 1600 x 1000 to 1280 x 775, which
        // leaves no free space and so only one position. In the next row the minimum width of 1400
        // overrides that cut.
        QTest::newRow("too large: fills the screen")
            << QRectF(1500, -100, 1600, 1000) << std::optional<QRectF>() << QList{right} << small << right;
        // Against the right edge of a wide old screen: tx = 1, so the left edge lies 120 pt left.
        QTest::newRow("minimum wins over the screen")
            << QRectF(1400, -100, 1600, 1000) << std::optional<QRectF>(QRectF(0, -100, 3000, 1000))
            << QList{right} << QSizeF(1400, 76) << QRectF(1440 - 120, 0, 1400, 775);
        // The frame still overlaps a screen, so it moves only as far as needed: x from -100 to 0,
        // and y from 700 to 575.
        QTest::newRow("hanging off is pulled inside")
            << QRectF(-100, 700, 400, 300) << std::optional<QRectF>() << QList{left} << small
            << QRectF(0, 875 - 300, 400, 300);
        // An empty saved rectangle counts as none, so there are no fractions to carry over. The
        // nearest screen is the right one, and its centre is (2080, 387.5).
        QTest::newRow("touching nothing, no saved screen: centred")
            << QRectF(5000, 5000, 400, 300) << std::optional<QRectF>(QRectF(0, 0, 0, 0)) << QList{left, right}
            << small << QRectF(1440 + 640 - 200, 387.5 - 150, 400, 300);
        // With no screen to measure against, the frame is returned as it came.
        QTest::newRow("no screens: unchanged") << QRectF(5000, 5000, 400, 300) << std::optional<QRectF>()
                                               << QList<QRectF>{} << small << QRectF(5000, 5000, 400, 300);
    }

    void place() {
        QFETCH(QRectF, frame);
        QFETCH(std::optional<QRectF>, savedOn);
        QFETCH(QList<QRectF>, screens);
        QFETCH(QSizeF, minimum);
        QFETCH(QRectF, expected);
        QCOMPARE(FloatingPlacement::place(frame, savedOn, screens, minimum), expected);
    }
};

BRINDLET_TEST(TestFloatingPlacement)
#include "tst_FloatingPlacement.moc"
