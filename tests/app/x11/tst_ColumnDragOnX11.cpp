/*
 * Drives a real panel window, its columns and its floating windows with pointer events sent
 * through the X server. One set of objects is built in initTestCase and shared by all the tests,
 * so their order matters: the first drags the notes column out of the panel, and the last needs it
 * still floating. A press on a card goes from the container's signal to the dragger, which acts on
 * the panel, the columns and the floating windows through the callbacks in dragServices. The
 * layout test between them changes the shared look and puts it back after each row.
 */
#include "Reach.h"
#include "TestRegistry.h"
#include "app/PlaceholderContents.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/Drag/ColumnDragger.h"
#include "app/Columns/Drag/LiftedCard.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "app/Floating/FloatingController.h"
#include "app/Login/LoginBarView.h"
#include "app/Look/Theme.h"
#include "app/Panel/BottomBars.h"
#include "app/Panel/PanelBarView.h"
#include "app/Panel/PanelBodyView.h"
#include "app/Panel/PanelContentView.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelWindow.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/ScreenDisplays.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <cstdlib>

#include <xcb/xcb.h>

#include "app/x11/XProperties.h"
#include "app/x11/XTestPointer.h"

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Mapped, and so are all its ancestors (a window manager hides a window by its frame).
bool isViewable(WId window) {
    // Asks the server, since Qt's isVisible() does not know that a window manager has unmapped the
    // frame around a window. A window that no longer exists gives no reply and counts as not
    // viewable.
    xcb_connection_t* c = connection();
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

} // namespace

// Needs a real X server (run under xvfb-run): the drag follows the server's own pointer events.
class TestColumnDragOnX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ScreenDisplays> displays;
    ManualClock clock; // the panel never steps aside on its own here
    InMemoryDesktopFocus focus;
    InMemoryDesktopEvents events;
    test::PlaceholderContents contents;
    std::unique_ptr<PanelController> panel;
    // Owned by the panel controller, which takes the window in initTestCase, so it may be used
    // only while panel lives.
    PanelWindow* window = nullptr;
    PanelBodyView* body = nullptr;
    // The members from here on use those above. Members are destroyed in reverse order, so the
    // settings, displays and clock outlast them.
    std::unique_ptr<ColumnsController> columns;
    std::unique_ptr<FloatingController> floating;
    std::unique_ptr<ColumnDragger> dragger;

    // The callbacks capture this and look the members up when called, so what they reach has to
    // exist by the time of a drag, not when they are made.
    ColumnDragger::Services dragServices() {
        ColumnDragger::Services s;
        s.clock = &clock;
        s.container = [this] { return body->columns(); };
        s.panelClosed = [this] { return panel->state() == PanelController::State::closed; };
        s.panelDisplay = [this] { return panel->display(); };
        s.openPanelForDrop = [this](const DisplayInfo& display) {
            panel->open(PanelOpenReason::drop, display);
        };
        s.stepAside = [this] { panel->close(PanelCloseReason::stepAside); };
        // The drag's start and end must come in pairs: the first test checks that the hold is
        // there during the drag and gone after it.
        s.dragHold = [this](bool on) {
            if (on)
                panel->holds().begin(PanelHolds::drag);
            else
                panel->holds().end(PanelHolds::drag);
        };
        s.displays = [this] { return displays->all(); };
        s.coordinates = [this] { return displays->coordinates(); };
        s.place = [this](const ColumnID& id, const LayoutPlacement& placement) {
            columns->place(id, placement);
        };
        s.refresh = [this] { columns->refresh(); };
        s.columnTitle = [](const ColumnID& id) { return ColumnInfo::of(id).title; };
        s.floatColumn = [this](const ColumnID& id, const QRectF& frame) { floating->floatColumn(id, frame); };
        s.floatColumnAt = [this](const ColumnID& id, const QPointF& point, const QSizeF& size) {
            floating->floatColumnAt(id, point, size);
        };
        s.save = [this](const ColumnID& id, const QRectF& frame) { floating->save(id, frame); };
        return s;
    }

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        settings = std::make_unique<SettingsStore>(SettingsDocument(), nullptr);
        displays = std::make_unique<ScreenDisplays>();
        auto surface = std::make_unique<PanelWindow>(clock, WindowManager::make());
        // Taken before the move below, which leaves surface empty.
        window = surface.get();
        PanelController::Hooks hooks;
        hooks.reduceMotion = [] { return true; };
        panel = std::make_unique<PanelController>(
            PanelController::Services{*settings, *displays, clock, focus, events}, std::move(surface),
            std::move(hooks));

        ColumnsContainerView::Services views;
        views.content = [this](const ColumnID& id) { return contents(id); };
        views.allColumns = [] { return ColumnID::builtIn; };
        views.layoutMode = [] { return LayoutMode::free; };
        body = new PanelBodyView(*settings, std::move(views));
        // Only the left button lifts a card. The dragger is created further down, so no press may
        // be handled before this function ends.
        connect(body->columns(), &ColumnsContainerView::cardDragStarted, this,
                [this](ColumnCardView* card, QMouseEvent* event) {
                    if (event->button() == Qt::LeftButton)
                        dragger->drag(card->column(), card, event->globalPosition(), nullptr);
                });
        // The body is made before the columns controller, which needs its container, so a resize
        // can arrive while columns is still null.
        connect(body, &PanelBodyView::columnsResized, this, [this](const QSizeF& size) {
            if (columns)
                columns->setAvailable(size);
        });
        window->content().setBody(body);

        ColumnsController::Services hooks2;
        columns = std::make_unique<ColumnsController>(*settings, body->columns(), std::move(hooks2));
        // The same kind of knot: the floating controller is built from the columns controller, so
        // a refresh may come before floating exists. Once it does, every refresh brings the
        // floating windows into line.
        connect(columns.get(), &ColumnsController::refreshed, this, [this] {
            if (floating)
                floating->sync();
        });
        FloatingController::Services services(*settings, *displays, clock, *columns);
        services.content = [this](const ColumnID& id) { return contents(id); };
        services.windowFadeInDuration = 0;
        services.windowManager = WindowManager::make();
        floating = std::make_unique<FloatingController>(std::move(services));
        dragger = std::make_unique<ColumnDragger>(dragServices());
        // Comes last, when all the connections and objects are in place, so that this refresh
        // reaches the floating controller too.
        columns->refresh();
    }

    void cleanupTestCase() {
        // Users go before what they use: the dragger calls all the others, the floating controller
        // refers to the columns, and these work on a container inside the panel's window.
        dragger.reset();
        floating.reset();
        columns.reset();
        panel.reset();
    }

    void aColumnDraggedOutOfThePanelFloats() {
        test::XTestPointer mouse;
        QVERIFY(mouse.isOpen());
        panel->open(PanelOpenReason::menu, displays->displayUnderPointer());
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        ColumnsContainerView* container = body->columns();
        QTRY_VERIFY_WITH_TIMEOUT(container->cards().contains(ColumnID::notes), 5000);
        ColumnCardView* card = container->cards().value(ColumnID::notes);
        // A card that is not laid out yet would give a wrong point for the press below, so wait
        // until it has a real width.
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible() && card->width() > 100, 5000);

        const QPoint header = card->mapToGlobal(QPoint(card->width() / 2, 12));
        const QRect panelFrame = window->geometry();
        // Straight below the header and 200 pixels clear of the panel. With the header at y 60 and
        // the panel's bottom at 400, the target is y 600; the fifth of the ten steps below is then
        // at 60 + 540 * 5 / 10 = 330, and the tenth lands exactly on the target.
        const QPoint away(header.x(), panelFrame.bottom() + 200);
        mouse.moveTo(header);
        mouse.button(true);
        // The press alone begins the drag; the pointer has not moved since.
        QTRY_VERIFY_WITH_TIMEOUT(dragger->isDragging(), 5000);
        QCOMPARE(panel->holds().current().contains(PanelHolds::drag), true);

        // Along the way in steps, as a hand would: the picture of the card follows.
        for (int i = 1; i <= 10; ++i)
            mouse.moveTo(header + (away - header) * i / 10);
        QTRY_VERIFY_WITH_TIMEOUT(dragger->liftedCard(), 5000);
        // The picture keeps a fixed offset from the pointer. The moves reach the program one after
        // another, so wait for the last to take effect.
        QTRY_COMPARE_WITH_TIMEOUT(dragger->liftedCard()->pos(), away + dragger->liftedCard()->offset(), 5000);
        QVERIFY(container->lifted == ColumnID::notes);
        mouse.button(false);

        QTRY_VERIFY_WITH_TIMEOUT(!dragger->isDragging(), 5000);
        // Checked without a wait: by the time the dragger reports the end of the drag, the column
        // must already have its window.
        QVERIFY(floating->windows().contains(ColumnID::notes));
        FloatingColumnWindow* floated = floating->windows().value(ColumnID::notes);
        QTRY_VERIFY_WITH_TIMEOUT(floated->isVisible(), 5000);
        // The column was moved, not copied, so the panel's layout no longer holds it.
        QVERIFY(!columns->tree().contains(ColumnID::notes));
        QVERIFY(!panel->holds().current().contains(PanelHolds::drag));
        // The window stands about where the picture was let go (kept on the screen, maybe nudged).
        QVERIFY(QRect(floated->geometry()).intersects(QRect(away - QPoint(50, 50), QSize(100, 100))));

        mouse.moveTo(QPoint(5, 5));
        QCoreApplication::processEvents();
        // repaint() draws at once instead of queueing an update, so the new contents are drawn
        // before the grab. Window 0 stands for the whole screen.
        floated->repaint();
        window->repaint();
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(!shot.isNull());
        const QString path = test::artifactsPath(QStringLiteral("floating.png"));
        QVERIFY(shot.save(path));
        qInfo() << "screenshot:" << path;
    }

    // The body's parts on the real screen, after the look: the sidebar and the bottom bar follow
    // the text scale, cards stand 8 points in, edge to edge reaches the edges and its bar grows.
    void thePanelBodyLaysOutByItsLook_data() {
        QTest::addColumn<bool>("edgeToEdge");
        QTest::addColumn<double>("scale");
        QTest::newRow("cards") << false << 1.0;
        QTest::newRow("cards, large text") << false << 1.3;
        QTest::newRow("edge to edge, larger text") << true << 1.15;
    }
    void thePanelBodyLaysOutByItsLook() {
        QFETCH(bool, edgeToEdge);
        QFETCH(double, scale);
        const PanelStyle style = edgeToEdge ? PanelStyle::edgeToEdge : PanelStyle::cards;
        // The panel may still be open from the test or row before, and is opened only if it is
        // not.
        if (panel->state() != PanelController::State::open) {
            panel->open(PanelOpenReason::menu, displays->displayUnderPointer());
            QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        }
        // Runs on every way out, also when a failed check returns early. The text scale is global
        // and the body is shared, so a leftover value would upset the next row or test.
        const auto restore = qScopeGuard([this] {
            Theme::setTextScale(1.0);
            settings->set(Setting::panelStyle(), PanelStyle::cards);
            body->showsLoginBar = false;
            body->updateBars();
            body->applyLook();
        });
        // All the values are set first; updateBars() and applyLook() then bring the body up to
        // date with them in one go.
        Theme::setTextScale(scale);
        settings->set(Setting::panelStyle(), style);
        body->showsLoginBar = true;
        body->updateBars();
        body->applyLook();
        QCoreApplication::processEvents();

        // Scales a design size and rounds it to whole pixels: at 1.3 the sidebar's 52 becomes
        // 67.6, so 68, and the bar's 32 becomes 41.6, so 42.
        const auto points = [scale](double design) { return int(std::round(design * scale)); };
        const int inset = style == PanelStyle::cards ? 8 : 0;
        const QRect bounds = body->rect();
        QWidget* bar = body->bars().shown();
        QVERIFY(bar);
        QVERIFY(bar->isAncestorOf(body->loginBar()));
        QCOMPARE(body->sidebar()->geometry(), QRect(0, 0, points(52), bounds.height()));
        // Edge to edge adds 8 unscaled pixels to the bar: at 1.15 it is 37 + 8 = 45 high.
        const int barHeight = points(32) + (style == PanelStyle::edgeToEdge ? 8 : 0);
        const int width = bounds.width() - points(52) - inset;
        // With cards at scale 1 in a body of 400 by 600, the width is 400 - 52 - 8 = 340 and the
        // bar stands at y 600 - 8 - 32 = 560.
        QCOMPARE(bar->geometry(), QRect(points(52), bounds.height() - inset - barHeight, width, barHeight));
        // Three insets go: above the columns, between them and the bar, and below the bar. In the
        // same example the columns are 600 - 32 - 24 = 544 high, so they run from y 8 to 552 and
        // end 8 above the bar.
        QCOMPARE(body->columns()->geometry(),
                 QRect(points(52), inset, width, bounds.height() - barHeight - 3 * inset));
        // All of it on the screen, inside the panel's window.
        QVERIFY(window->geometry().contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(window->geometry()));

        body->repaint();
        const QRect frame = window->geometry();
        // Cuts the panel's frame out of the whole screen, so the picture shows what the server
        // really displays there.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(),
                                                                          frame.width(), frame.height());
        // The row's name becomes part of the file name: "cards, large text" gives
        // panel-body-cards-large-text.png.
        QVERIFY(shot.save(test::artifactsPath(QStringLiteral("panel-body-%1.png")
                                                  .arg(QTest::currentDataTag())
                                                  .replace(u' ', u'-')
                                                  .remove(u','))));
    }

    // A scroll on the bare desktop switches desktops under many window managers (openbox among
    // them), and such a scroll at the top edge is also what opens the panel: a floating column
    // stays on every desktop, as the panel does.
    void aFloatingColumnStaysWhenTheDesktopChanges() {
        // Relies on the first test having left the notes column floating. Run alone, this test
        // stops at the next check.
        FloatingColumnWindow* floated = floating->windows().value(ColumnID::notes);
        QVERIFY(floated);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QProcess manager;
        manager.start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(manager.waitForStarted());
        // Stops openbox however the test ends, and waits for it to go before forgetting it, so
        // that it does not linger for whatever runs next.
        const auto stop = qScopeGuard([&manager] {
            manager.terminate();
            manager.waitForFinished(5000);
            forgetWindowManager();
        });
        // A window manager that follows the EWMH standard sets this property on the root window,
        // so its presence shows that openbox has taken over.
        QTRY_VERIFY_WITH_TIMEOUT(
            !cardinals(rootWindow(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).isEmpty(), 10000);
        // There has to be a second desktop to switch to. value(0) gives 0 while the property is
        // still missing, which keeps the wait going.
        QTRY_VERIFY_WITH_TIMEOUT(
            cardinals(rootWindow(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL).value(0) > 1, 10000);
        // Done starting: it has framed the windows already on the screen.
        QVERIFY(windowManagerCaughtUp());
        // Viewable before the switch, so the same check after it says something about the switch.
        QTRY_VERIFY_WITH_TIMEOUT(isViewable(floated->winId()), 5000);

        // Wheel down on the bare desktop: the next desktop.
        test::XTestPointer mouse;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Close to the corner, where neither the panel nor the floating column should be: over a
        // window the wheel would go to that window and not to the desktop.
        mouse.moveTo(screen.bottomRight() - QPoint(3, 3));
        mouse.wheelDown();
        // Desktops are counted from 0, so 1 is the second.
        QTRY_COMPARE_WITH_TIMEOUT(cardinals(rootWindow(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL).value(0),
                                  1u, 5000);
        QCoreApplication::processEvents();
        // The server's answer is the one that counts here: a window left behind on the first
        // desktop would be hidden by the window manager, while isVisible() below could still be
        // true.
        QTRY_VERIFY_WITH_TIMEOUT(isViewable(floated->winId()), 5000);
        QVERIFY(floated->isVisible());

        // Goes back to the first desktop, so the screen is left as it was found.
        mouse.wheelUp();
        QTRY_COMPARE_WITH_TIMEOUT(cardinals(rootWindow(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL).value(0),
                                  0u, 5000);
    }
};

BRINDLET_TEST(TestColumnDragOnX11)
#include "tst_ColumnDragOnX11.moc"
