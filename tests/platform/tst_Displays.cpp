/*
 * Tests where the program gets its displays: one virtual display in test mode, the real Qt screens
 * otherwise. Displays::make chooses between them from the launch options. Frames have their origin
 * at the main screen's lower-left corner with y growing upwards, so the tests also check the
 * conversion to Qt's coordinates.
 */
#include "TestRegistry.h"
#include "core/LaunchOptions.h"
#include "platform/Displays/ScreenDisplays.h"
#include "platform/Displays/VirtualDisplays.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace brindlet;

class TestDisplays : public QObject {
    Q_OBJECT

private slots:
    void testModeHasOneVirtualDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("windowArea");
        // The window area loses a strip at the top: 982 - 958 = 24. Its y stays at -20000 because
        // y is the lower edge.
        QTest::newRow("standard size") << QStringList{"--test-mode"} << QRectF(-20000, -20000, 1512, 982)
                                       << QRectF(-20000, -20000, 1512, 958);
        // With a notch the strip is taller: 982 - 944 = 38.
        QTest::newRow("with notch") << QStringList{"--test-mode", "--notch"}
                                    << QRectF(-20000, -20000, 1512, 982) << QRectF(-20000, -20000, 1512, 944);
        QTest::newRow("screen size") << QStringList{"--test-mode", "--screen", "1024x768"}
                                     << QRectF(-20000, -20000, 1024, 768)
                                     << QRectF(-20000, -20000, 1024, 744);
    }
    void testModeHasOneVirtualDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, windowArea);
        // The program's name takes the first place, as in a real argument list.
        arguments.prepend(QStringLiteral("brindlet"));
        const auto displays = Displays::make(LaunchOptions::parse(arguments, 1234));
        QVERIFY(displays->isVirtual());
        QCOMPARE(displays->all().size(), 1);
        const DisplayInfo display = displays->all().first();
        QCOMPARE(display.frame, frame);
        QVERIFY(display.isVirtual);
        QCOMPARE(displays->windowAreas(), QList<QRectF>{windowArea});
        // Any point, also on a real screen, is on the virtual display.
        QCOMPARE(displays->displayContaining(QPointF(10, 10)), std::optional(display));
        // Holds wherever the real pointer is, so tests in this mode do not depend on the mouse.
        QCOMPARE(displays->displayUnderPointer(), display);
    }

    // Only its own change is announced; the real screens never reach it.
    void aVirtualDisplayAnnouncesItsChange() {
        VirtualDisplays displays(DisplayInfo::makeVirtual(QSizeF(1512, 982), false));
        // The spy has to be connected before the change, or it would miss the signal.
        QSignalSpy changed(&displays, &Displays::changed);
        const DisplayInfo smaller = DisplayInfo::makeVirtual(QSizeF(1024, 768), true);
        displays.change(smaller);
        QCOMPARE(changed.size(), 1);
        // The new display replaces the old one; the list does not grow.
        QCOMPARE(displays.all(), QList<DisplayInfo>{smaller});
        QCOMPARE(displays.displayUnderPointer(), smaller);
    }

    void outsideTestModeTheScreensAreReal() {
        LaunchOptions options;
        options.virtualScreenSize = QSizeF(800, 600); // ignored without the test mode
        QVERIFY(!Displays::make(options)->isVirtual());
    }

    void realScreens() {
        const ScreenDisplays displays;
        const QScreen* primary = QGuiApplication::primaryScreen();
        QVERIFY(primary);
        const QList<DisplayInfo> all = displays.all();
        QCOMPARE(all.size(), QGuiApplication::screens().size());
        // The main screen's lower-left corner is the origin.
        QCOMPARE(all.first().frame, QRectF(QPointF(0, 0), QSizeF(primary->geometry().size())));
        QVERIFY(!all.first().isVirtual);
        // The id comes from the screen's name, not from its place in the list.
        QCOMPARE(all.first().id, ScreenDisplays::screenNumber(primary->name()));
        QCOMPARE(displays.windowAreas().size(), all.size());

        // Real displays do not claim a point far outside them, whereas the virtual one claims
        // every point asked for.
        QCOMPARE(displays.displayContaining(QPointF(-50000, -50000)), std::nullopt);
        // The corner itself counts as inside.
        QCOMPARE(displays.displayContaining(QPointF(0, 0)), std::optional(all.first()));
        // The pointer is on some screen or falls back to the main one.
        QVERIFY(all.contains(displays.displayUnderPointer()));

        const ScreenCoordinates conversion = displays.coordinates();
        // The conversion flips the y axis: the main screen's frame starts at y 0 at the bottom,
        // and its Qt rectangle starts at the top edge.
        QCOMPARE(conversion.toQt(all.first().frame), QRectF(primary->geometry()));
    }

    void screenNumbers() {
        // A screen without a name gets 0.
        QCOMPARE(ScreenDisplays::screenNumber(QString()), 0u);
        // Equal names must give equal numbers, as the number serves as the display's id.
        QCOMPARE(ScreenDisplays::screenNumber(QStringLiteral("DP-1")),
                 ScreenDisplays::screenNumber(QStringLiteral("DP-1")));
        QVERIFY(ScreenDisplays::screenNumber(QStringLiteral("DP-1")) !=
                ScreenDisplays::screenNumber(QStringLiteral("DP-2")));
    }
};

BRINDLET_TEST(TestDisplays)
#include "tst_Displays.moc"
