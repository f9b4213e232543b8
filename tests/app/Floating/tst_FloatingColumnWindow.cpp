/*
 * A floating window is taken through its fading, its resizing by the grip and the signals around a
 * resize, and the strip grip is tried alone. Fading runs on the fixture's ManualClock, so its
 * seconds pass only when a test advances it. Pointer events are built here and sent straight to
 * the widgets, without moving the real cursor. Event positions are Qt's global ones with y growing
 * downwards, while window frames have y growing upwards.
 */
#include "FloatingFixture.h"
#include "TestRegistry.h"
#include "app/Floating/ResizeGripView.h"
#include "app/Kit/StripGripView.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// Makes the window believe that the pointer came in or left, which is what holds back or restarts
// its fading.
void pointer(QWidget* window, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), window->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(window, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window, &leave);
    }
}

// The local position is worked out anew for each event, because a grip moves along with the window
// it resizes. On release no button is held any more, though the event still names the left one as
// its cause.
void mouse(QWidget* widget, QEvent::Type type, const QPointF& global) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestFloatingColumnWindow : public QObject {
    Q_OBJECT

private slots:
    void fadesAtItsTimes_data() {
        // The opacity is in percent. In the last row fading is off, and the 55 must have no
        // effect.
        QTest::addColumn<bool>("fade");
        QTest::addColumn<int>("opacity");
        QTest::newRow("default") << true << 55;
        QTest::newRow("lower opacity") << true << 20;
        QTest::newRow("fading off") << false << 55;
    }

    void fadesAtItsTimes() {
        QFETCH(bool, fade);
        QFETCH(int, opacity);
        FloatingFixture f;
        f.settings.set(Setting::floatingFade(), fade);
        f.settings.set(Setting::floatingFadeOpacity(), qint64(opacity));
        f.floatEntry(ColumnID::notes, QRectF(100, 100, 300, 400), QRectF(0, 0, 1440, 900));
        FloatingColumnWindow* window = f.window(ColumnID::notes);
        const double faded = fade ? opacity / 100.0 : 1.0;

        // The wait of 4 s began when the window opened, so at 3.99 s nothing may have changed yet.
        f.clock.advance(3.99);
        QCOMPARE(window->alpha(), 1.0);
        // This makes 5 s in all: the wait and one second of fading. Only the bounds are checked,
        // for instance between 0.55 and 1, which leaves the shape of the curve open.
        f.clock.advance(0.01 + 1.0); // the 2 s fade is half way
        if (fade)
            QVERIFY(window->alpha() < 1.0 && window->alpha() > faded);
        f.clock.advance(1.0);
        QCOMPARE(window->alpha(), faded);
        if (!fade)
            return;

        // The pointer comes in: full again in 0.2 s; it leaves: 4 s again before fading.
        pointer(window, true);
        f.clock.advance(0.1);
        QVERIFY(window->alpha() > faded && window->alpha() < 1.0);
        f.clock.advance(0.1);
        QCOMPARE(window->alpha(), 1.0);
        // However long the pointer stays inside, no new fade begins.
        f.clock.advance(10);
        QCOMPARE(window->alpha(), 1.0);
        pointer(window, false);
        f.clock.advance(4.0);
        QCOMPARE(window->alpha(), 1.0);
        f.clock.advance(2.0);
        QCOMPARE(window->alpha(), faded);

        // A changed opacity applies at once to a faded window; turning fading off shows it fully.
        f.settings.set(Setting::floatingFadeOpacity(), qint64(80));
        f.floating->fadeChanged();
        QCOMPARE(window->alpha(), 0.8);
        f.settings.set(Setting::floatingFade(), false);
        f.floating->fadeChanged();
        QCOMPARE(window->alpha(), 1.0);
        // With fading off, neither a wait nor a fade step may be left running on the clock.
        QCOMPARE(f.clock.pendingTimers(), 0);
    }

    void resizeGripKeepsTheTopLeftAndStopsAtTheMinimum_data() {
        // The sizes follow from a window of 300 by 400: 30 right and 50 down give 330 by 450. The
        // last row would give a negative size and stops at the minimum.
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("resized");
        QTest::newRow("30 right, 50 down") << QPointF(30, 50) << QSizeF(330, 450) << true;
        QTest::newRow("back where it began") << QPointF(0, 0) << QSizeF(300, 400) << false;
        QTest::newRow("far up and left") << QPointF(-1000, -1000) << QSizeF(160, 76) << true;
    }

    void resizeGripKeepsTheTopLeftAndStopsAtTheMinimum() {
        QFETCH(QPointF, by);
        QFETCH(QSizeF, size);
        QFETCH(bool, resized);
        FloatingFixture f;
        const QRectF frame(100, 100, 300, 400);
        f.floatEntry(ColumnID::notes, frame, QRectF(0, 0, 1440, 900));
        FloatingColumnWindow* window = f.window(ColumnID::notes);
        QCOMPARE(window->minimumFrameSize(), QSizeF(160, 76));
        ResizeGripView* grip = window->grip();
        // The grip is a square of 16 in the lower right corner, so it starts at 284, 384 in the
        // window.
        QCOMPARE(grip->geometry(), QRect(300 - 16, 400 - 16, 16, 16));
        QSignalSpy ended(window, &FloatingColumnWindow::didEndUserSizing);
        const QPointF start = grip->mapToGlobal(QPointF(8, 8));

        mouse(grip, QEvent::MouseButtonPress, start);
        QCOMPARE(window->userSizing(), 1);
        // Both moves are measured from the press. Were they added up, the first row would grow by
        // 15 + 30 = 45 in width instead of 30.
        mouse(grip, QEvent::MouseMove, start + by * 0.5);
        mouse(grip, QEvent::MouseMove, start + by);
        mouse(grip, QEvent::MouseButtonRelease, start + by);

        // The upper edge lies at 100 + 400 = 500 and must stay there. A height of 450 therefore
        // puts y at 50, and the minimum of 76 puts it at 424.
        const double top = frame.y() + frame.height();
        const QRectF expected(frame.x(), top - size.height(), size.width(), size.height());
        QCOMPARE(window->frame(), expected);
        QCOMPARE(f.entries().value(0).frame, expected); // saved once, at the release
        QCOMPARE(window->userSizing(), 0);
        QCOMPARE(ended.size(), 1);
        // The argument says whether the size at the end differs from the one at the beginning.
        QCOMPARE(ended.value(0).value(0).toBool(), resized);
    }

    // Begins and ends are counted, and only the end matching the first begin sends the signal. An
    // end without a begin is ignored and must not upset the count for the pairs that follow.
    void userSizingNestsAndIgnoresAnUnmatchedEnd() {
        FloatingFixture f;
        f.floatEntry(ColumnID::notes, QRectF(100, 100, 300, 400), QRectF(0, 0, 1440, 900));
        FloatingColumnWindow* window = f.window(ColumnID::notes);
        QSignalSpy ended(window, &FloatingColumnWindow::didEndUserSizing);
        window->endUserSizing();
        QCOMPARE(ended.size(), 0);
        window->beginUserSizing();
        window->beginUserSizing();
        // Widened from 300 to 320 between begin and end, so the signal has to report a change.
        window->setFrame(QRectF(100, 100, 320, 400));
        window->endUserSizing();
        QCOMPARE(ended.size(), 0);
        window->endUserSizing();
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.value(0).value(0).toBool(), true);
    }

    void stripGripDotsAndClicks() {
        StripGripView grip;
        grip.resize(12, 100);
        // Three rows of two dots, 4.5 apart both ways.
        const QList<QPointF> dots = grip.dotOrigins();
        QCOMPARE(dots, (QList<QPointF>{
                           {2.25, 44.5}, {6.75, 44.5}, {2.25, 49}, {6.75, 49}, {2.25, 53.5}, {6.75, 53.5}}));
        int menus = 0;
        int drags = 0;
        // Handing back no menu lets the test count the requests without a popup opening.
        grip.menuMaker = [&menus] {
            ++menus;
            return std::unique_ptr<QMenu>();
        };
        QObject::connect(&grip, &StripGripView::dragStarted, [&drags](QMouseEvent* press) {
            QCOMPARE(press->type(), QEvent::MouseButtonPress);
            ++drags;
        });
        const QPointF at = grip.mapToGlobal(QPointF(5, 50));
        // Pressed and released in one place, this is a click and asks for the menu.
        mouse(&grip, QEvent::MouseButtonPress, at);
        mouse(&grip, QEvent::MouseButtonRelease, at);
        QCOMPARE(menus, 1);
        mouse(&grip, QEvent::MouseButtonPress, at);
        // A move of 8 before the release turns the press into a drag, so the release must not ask
        // for the menu again.
        mouse(&grip, QEvent::MouseMove, at + QPointF(0, 8));
        mouse(&grip, QEvent::MouseButtonRelease, at + QPointF(0, 8));
        QCOMPARE(drags, 1);
        QCOMPARE(menus, 1);
    }

    void screenshotOfAFloatingWindow() {
        FloatingFixture f;
        f.floatEntry(ColumnID::notes, QRectF(100, 100, 320, 420), QRectF(0, 0, 1440, 900));
        FloatingColumnWindow* window = f.window(ColumnID::notes);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grab().toImage();
        // grab gives device pixels, 640 by 840 at a ratio of 2, so the size is divided by the
        // ratio before it is compared.
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(320, 420));
        QVERIFY(image.save(artifactsPath(u"floating-window.png"_s)));
    }
};

BRINDLET_TEST(TestFloatingColumnWindow)
#include "tst_FloatingColumnWindow.moc"
