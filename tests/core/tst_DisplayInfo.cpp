/*
 * Checks how a display's menu bar, dock and notch are worked out, and how rectangles are converted
 * between Qt's coordinates and the program's own. Virtual displays are made from a size and a few
 * choices, while real ones are derived from the full frame and the visible part of it. In
 * DisplayInfo y grows upwards, so a rectangle's y is its lower edge and QRectF::bottom() gives the
 * upper one. Most cases are rows of a table with the numbers worked out beforehand.
 */
#include "TestRegistry.h"
#include "core/Displays/DisplayInfo.h"
#include "core/Displays/ScreenCoordinates.h"

#include <QTest>

using namespace brindlet;

class TestDisplayInfo : public QObject {
    Q_OBJECT

private slots:
    void virtualDisplay_data() {
        QTest::addColumn<bool>("notch");
        QTest::addColumn<double>("menuBar");
        QTest::addColumn<QRectF>("windowArea");
        // The menu bar is taken off the height alone: 982 - 24 = 958, and 982 - 38 = 944 with a
        // notch. The origin stays, because the bar lies at the far end of y.
        QTest::newRow("plain") << false << 24.0 << QRectF(-20000, -20000, 1512, 958);
        QTest::newRow("notch") << true << 38.0 << QRectF(-20000, -20000, 1512, 944);
    }
    void virtualDisplay() {
        QFETCH(bool, notch);
        QFETCH(double, menuBar);
        QFETCH(QRectF, windowArea);
        const DisplayInfo display = DisplayInfo::makeVirtual(QSizeF(1512, 982), notch);
        QCOMPARE(display.id, 0u);
        QCOMPARE(display.frame, QRectF(-20000, -20000, 1512, 982));
        QCOMPARE(display.frame.right(), -18488.0);
        QCOMPARE(display.frame.bottom(), -19018.0); // the top edge: y grows upwards
        QCOMPARE(display.menuBarHeight, menuBar);
        QCOMPARE(display.notch.has_value(), notch);
        // The notch is 200 wide and centred: the middle is -20000 + 1512 / 2 = -19244, and 100 to
        // each side gives -19344 and -19144.
        if (notch)
            QCOMPARE(*display.notch, std::pair(-19344.0, -19144.0));
        QCOMPARE(display.windowArea(), windowArea);
        QVERIFY(display.isVirtual);
    }

    void virtualDock() {
        QCOMPARE(DisplayInfo::makeVirtual(QSizeF(1000, 800), false, DisplayInfo::DockSide::left).dockLeft,
                 70.0);
        // A dock of 70 would take too much of a display 200 wide, so it is cut to a quarter, 50.
        // The window area is then 200 - 50 = 150 wide and 800 - 24 = 776 high.
        const DisplayInfo narrow =
            DisplayInfo::makeVirtual(QSizeF(200, 800), false, DisplayInfo::DockSide::right);
        QCOMPARE(narrow.dockRight, 50.0);
        QCOMPARE(narrow.dockLeft, 0.0);
        QCOMPARE(narrow.windowArea(), QRectF(-20000, -20000, 150, 776));
    }

    void realScreen_data() {
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<double>("menuBar");
        QTest::addColumn<double>("dockLeft");
        QTest::addColumn<double>("dockRight");
        const QRectF frame(0, 0, 1600, 1000);
        QTest::newRow("everything visible") << frame << 0.0 << 0.0 << 0.0;
        // The visible part ends 32 below the frame's upper edge, 1000 - 968, and that gap counts
        // as the menu bar.
        QTest::newRow("top bar") << QRectF(0, 0, 1600, 968) << 32.0 << 0.0 << 0.0;
        QTest::newRow("strip of 8 is no dock") << QRectF(8, 0, 1584, 1000) << 0.0 << 0.0 << 0.0;
        QTest::newRow("left dock") << QRectF(64, 0, 1536, 1000) << 0.0 << 64.0 << 0.0;
        // The gap on the right is 1600 - 1000 = 600, but a dock counts for at most a quarter of
        // the width, 400.
        QTest::newRow("dock cut to a quarter") << QRectF(0, 0, 1000, 1000) << 0.0 << 0.0 << 400.0;
        // The gap of 48 is at y = 0, the lower edge. The visible part still reaches 48 + 952 =
        // 1000, so nothing is missing at the top.
        QTest::newRow("bottom panel is no menu bar") << QRectF(0, 48, 1600, 952) << 0.0 << 0.0 << 0.0;
    }
    void realScreen() {
        QFETCH(QRectF, visible);
        QFETCH(double, menuBar);
        QFETCH(double, dockLeft);
        QFETCH(double, dockRight);
        const DisplayInfo display = DisplayInfo::fromScreen(7, QRectF(0, 0, 1600, 1000), visible);
        QCOMPARE(display.id, 7u);
        QCOMPARE(display.menuBarHeight, menuBar);
        QCOMPARE(display.dockLeft, dockLeft);
        QCOMPARE(display.dockRight, dockRight);
        QVERIFY(!display.notch);
        QVERIFY(!display.isVirtual);
    }

    void equality() {
        DisplayInfo a = DisplayInfo::makeVirtual(QSizeF(800, 600), false);
        DisplayInfo b = a;
        QCOMPARE(a, b);
        // The two differ in this flag alone, so equality has to take it into account.
        b.isVirtual = false;
        QVERIFY(a != b);
    }

    void containsEdges() {
        const DisplayInfo display = DisplayInfo::fromScreen(1, QRectF(0, 0, 100, 50), QRectF(0, 0, 100, 50));
        QVERIFY(display.contains(QPointF(0, 0)));
        // The far edges belong to the display too: 100 and 50 are inside, half a unit beyond is
        // not.
        QVERIFY(display.contains(QPointF(100, 50)));
        QVERIFY(!display.contains(QPointF(100.5, 20)));
        QVERIFY(!display.contains(QPointF(-0.5, 20)));
    }

    void coordinates_data() {
        QTest::addColumn<QRectF>("main");
        QTest::addColumn<QRectF>("qt");
        QTest::addColumn<QRectF>("ours");
        // Main screen 1920 x 1080 at Qt's origin.
        const QRectF main(0, 0, 1920, 1080);
        QTest::newRow("main screen") << main << main << QRectF(0, 0, 1920, 1080);
        // The new y is the main screen's bottom in Qt's terms less the rectangle's bottom: 1080 -
        // (0 + 200) = 880.
        QTest::newRow("window at the top-left") << main << QRectF(0, 0, 300, 200) << QRectF(0, 880, 300, 200);
        QTest::newRow("screen above the main one")
            << main << QRectF(0, -900, 1440, 900) << QRectF(0, 1080, 1440, 900);
        // A screen reaching below the main one gets a negative y: 1080 - (200 + 1024) = -144.
        QTest::newRow("screen to the right, lower")
            << main << QRectF(1920, 200, 1280, 1024) << QRectF(1920, -144, 1280, 1024);
        // Main screen that is not at Qt's origin.
        QTest::newRow("main screen offset")
            << QRectF(1280, 100, 1920, 1080) << QRectF(1280, 100, 1920, 1080) << QRectF(0, 0, 1920, 1080);
        // Here the main screen's origin counts as well: x is 0 - 1280 = -1280, and y is 100 + 1080
        // - 1024 = 156.
        QTest::newRow("left of an offset main")
            << QRectF(1280, 100, 1920, 1080) << QRectF(0, 0, 1280, 1024) << QRectF(-1280, 156, 1280, 1024);
    }
    void coordinates() {
        QFETCH(QRectF, main);
        QFETCH(QRectF, qt);
        QFETCH(QRectF, ours);
        const ScreenCoordinates conversion(main);
        QCOMPARE(conversion.fromQt(qt), ours);
        QCOMPARE(conversion.toQt(ours), qt);
        // Points: Qt's top-left corner of the rectangle is our top-left corner (y + height).
        QCOMPARE(conversion.fromQt(qt.topLeft()), QPointF(ours.x(), ours.y() + ours.height()));
        QCOMPARE(conversion.toQt(QPointF(ours.x(), ours.y() + ours.height())), qt.topLeft());
    }
};

BRINDLET_TEST(TestDisplayInfo)
#include "tst_DisplayInfo.moc"
