/*
 * Checks the arithmetic that places and sizes popup windows, and the filter that turns a script's
 * move and resize calls into requests. A request is made first, and may be refused; only a valid
 * one is applied to a frame. Frames here have y growing upwards, so a rectangle's y is its lower
 * edge, while web positions count down from an origin at the top. Most expected numbers follow
 * from keeping the upper edge still and then holding the frame inside a screen.
 */
#include "TestRegistry.h"
#include "core/Pages/PopupPlacement.h"

#include <QTest>
#include <limits>

using namespace brindlet;

namespace {

const QRectF screen(0, 0, 1440, 900);
// The web's zero point, at the top left of the screen: web y 20 lies at 900 - 20 = 880 here.
const QPointF origin(0, 900);

} // namespace

class TestPopupPlacement : public QObject {
    Q_OBJECT

private slots:
    void requests_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("made");
        // The magnitude has to be below 100000 for both numbers; the limit itself is refused in
        // the next row.
        QTest::newRow("near the limit") << "moveTo" << 99999.5 << -99999.5 << true;
        QTest::newRow("at the limit") << "moveTo" << 100000.0 << 0.0 << false;
        QTest::newRow("not a number")
            << "resizeBy" << std::numeric_limits<double>::quiet_NaN() << 0.0 << false;
        QTest::newRow("infinite") << "moveBy" << 0.0 << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("case matters") << "MoveTo" << 1.0 << 1.0 << false;
        QTest::newRow("unknown") << "resize" << 1.0 << 1.0 << false;
    }
    void requests() {
        QFETCH(QString, kind);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, made);
        QCOMPARE(WindowRequest::make(kind, a, b).has_value(), made);
    }

    void contentSize() {
        const QSizeF minimum(120, 40);
        // A missing width becomes 480, and the height of 10 is raised to the minimum of 40.
        QCOMPARE(PopupPlacement::contentSize(std::nullopt, 10, minimum, {1000, 700}), QSizeF(480, 40));
        QCOMPARE(PopupPlacement::contentSize(2000, std::nullopt, minimum, {1000, 700}), QSizeF(1000, 640));
        // The area is smaller than the minimum, and the minimum wins: 480 by 640 would be cut to
        // 100 by 30, but 120 by 40 comes out.
        QCOMPARE(PopupPlacement::contentSize(std::nullopt, std::nullopt, minimum, {100, 30}),
                 QSizeF(120, 40));
    }

    void beside_data() {
        QTest::addColumn<QRectF>("opener");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("frame");
        // Below the opener there is no room, as 500 - 8 - 640 = -148. The frame goes to the right,
        // 8 past the edge at 500, with the upper edges level: 800 - 640 = 160.
        QTest::newRow("right") << QRectF(100, 500, 400, 300) << QSizeF(480, 640)
                               << QRectF(508, 160, 480, 640);
        // Here the place below fits, 700 - 8 - 640 = 52, and is taken although the right side has
        // room too.
        QTest::newRow("below") << QRectF(100, 700, 400, 100) << QSizeF(480, 640) << QRectF(100, 52, 480, 640);
        QTest::newRow("larger than the area") << QRectF(100, 500, 400, 300) << QSizeF(2000, 2000) << screen;
    }
    void beside() {
        QFETCH(QRectF, opener);
        QFETCH(QSizeF, size);
        QFETCH(QRectF, frame);
        QCOMPARE(PopupPlacement::frame(size, opener, screen), frame);
    }

    void afterRequest_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<QRectF>("frame");
        const QList<QRectF> one{screen};
        // The new lower edge is 900 - 20 - 300 = 580.
        QTest::newRow("moveTo") << "moveTo" << 10.0 << 20.0 << one << QRectF(10, 580, 400, 300);
        // The starting frame's upper edge is 100 + 300 = 400 and stays put, so y becomes 400 - 200
        // = 200. With the minimum height, in the next row, it is 400 - 68 = 332.
        QTest::newRow("resizeTo") << "resizeTo" << 500.0 << 200.0 << one << QRectF(100, 200, 500, 200);
        QTest::newRow("below the minimum") << "resizeTo" << 10.0 << 10.0 << one << QRectF(100, 332, 136, 68);
        // Pulled back until the whole frame is visible: 1440 - 400 = 1040 across and 900 - 300 =
        // 600 up.
        QTest::newRow("far off") << "moveTo" << 5000.0 << -3000.0 << one << QRectF(1040, 600, 400, 300);
        // The second screen ends at 2440, so x is 2440 - 400 = 2040.
        QTest::newRow("off, nearest screen")
            << "moveTo" << 3000.0 << 0.0 << QList<QRectF>{screen, QRectF(1440, 0, 1000, 900)}
            << QRectF(2040, 600, 400, 300);
        // With no screens nothing limits the frame, but the minimum width still holds, and y runs
        // down to 400 - 5000 = -4600.
        QTest::newRow("no screens") << "resizeTo" << 10.0 << 5000.0 << QList<QRectF>{}
                                    << QRectF(100, -4600, 136, 5000);
    }
    void afterRequest() {
        QFETCH(QString, kind);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QList<QRectF>, screens);
        QFETCH(QRectF, frame);
        const auto request = WindowRequest::make(kind, a, b);
        QVERIFY(request);
        const QRectF result =
            PopupPlacement::frame(*request, {100, 100, 400, 300}, origin, {136, 68}, screens);
        QCOMPARE(result, frame);
    }

    void webFrame() {
        // The reverse of the moveTo row above: 900 - 580 - 300 = 20.
        QCOMPARE(PopupPlacement::webFrame({10, 580, 400, 300}, origin), QRectF(10, 20, 400, 300));
    }

    void floating() {
        const QRectF current(1000, 100, 300, 300);
        const QSizeF minimum(136, 68);
        // A floating window ignores moves, shown by an empty result; only the resize requests
        // below give a frame.
        QVERIFY(
            !PopupPlacement::floatingFrame(*WindowRequest::make("moveBy", 5, 5), current, minimum, {screen}));
        // The corner at the upper left stays and the size gives way: 1440 - 1000 = 440 is left to
        // the right, and 400 below the upper edge.
        QCOMPARE(PopupPlacement::floatingFrame(*WindowRequest::make("resizeBy", 1000, 1000), current, minimum,
                                               {screen}),
                 std::optional(QRectF(1000, 0, 440, 400)));
        QCOMPARE(
            PopupPlacement::floatingFrame(*WindowRequest::make("resizeTo", 10, 10), current, minimum, {}),
            std::optional(QRectF(1000, 332, 136, 68)));
    }
};

BRINDLET_TEST(TestPopupPlacement)
#include "tst_PopupPlacement.moc"
