#include "Reach.h"
#include "TestRegistry.h"

#include "app/Panel/PanelContentView.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelWindow.h"
#include "app/Sensor/EdgeSensor.h"
#include "core/Panel/PanelSizing.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/ScreenDisplays.h"
#include "platform/EdgeInput/X11EdgeInput.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWebEngineView>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "app/x11/XButtonGrabs.h"
#include "app/x11/XDragSource.h"
#include "app/x11/XProperties.h"
#include "app/x11/XTestKeyboard.h"
#include "app/x11/XTestPointer.h"
#include "app/x11/XWheelCounter.h"
#include <X11/keysym.h>
#include <xcb/xcb.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// The band holds, or has let go of, the plain step of this button with the pointer at `at`:
// asked as another program would, by trying to take the same step, with the pointer moved
// there again until then (the band follows the pointer's motion).
bool bandHolds(XTestPointer& pointer, const QPoint& at, quint8 button, bool holds) {
    XButtonGrabs probe;
    return probe.isOpen() && QTest::qWaitFor(
                                 [&] {
                                     pointer.moveTo(at + QPoint(1, 0));
                                     pointer.moveTo(at);
                                     return probe.heldElsewhere(button, 0) == holds;
                                 },
                                 5000);
}

// A window manager runs: its check window is there (one that ended leaves the property behind).
bool windowManagerRuns() {
    const quint32 check = cardinals(rootWindow(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).value(0);
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection(), xcb_query_tree(connection(), rootWindow()), nullptr);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const bool alive = check != 0 && std::find(children, children + xcb_query_tree_children_length(tree),
                                               check) != children + xcb_query_tree_children_length(tree);
    std::free(tree);
    return alive;
}

quint32 currentDesktop() {
    return cardinals(rootWindow(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL).value(0xFFFF);
}

// Another program's window under the top edge, such as a maximised editor: it keeps where each
// wheel step, press and release reached it.
class UnderTheEdge final : public QWidget {
public:
    UnderTheEdge() : QWidget(nullptr, Qt::FramelessWindowHint) {}

    QList<QPoint> wheels, presses, releases;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xE8, 0xE4, 0xD8)); }
    void wheelEvent(QWheelEvent* event) override { wheels.append(event->globalPosition().toPoint()); }
    void mousePressEvent(QMouseEvent* event) override { presses.append(event->globalPosition().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        releases.append(event->globalPosition().toPoint());
    }
};

// A plain desktop behind the panel, so the screenshot shows where the panel ends.
class Wallpaper final : public QWidget {
public:
    Wallpaper() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(0x5B, 0x6C, 0x8F));
        gradient.setColorAt(1, QColor(0x2E, 0x35, 0x4A));
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

// Needs a real X server (run under xvfb-run): the sensor reads the server's raw events.
class TestPanelOnX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ScreenDisplays> displays;
    ManualClock clock;
    InMemoryDesktopFocus focus;
    InMemoryDesktopEvents events;
    std::unique_ptr<PanelController> panel;
    PanelWindow* window = nullptr;
    std::unique_ptr<EdgeSensor> sensor;
    X11EdgeInput* input = nullptr;
    Wallpaper wallpaper;

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        settings = std::make_unique<SettingsStore>(SettingsDocument(), nullptr);
        displays = std::make_unique<ScreenDisplays>();
        auto surface = std::make_unique<PanelWindow>(clock, WindowManager::make());
        window = surface.get();
        PanelController::Hooks hooks;
        hooks.reduceMotion = [] { return false; };
        panel = std::make_unique<PanelController>(
            PanelController::Services{*settings, *displays, clock, focus, events}, std::move(surface),
            std::move(hooks));

        auto edge = std::make_unique<X11EdgeInput>();
        input = edge.get();
        sensor = std::make_unique<EdgeSensor>(*settings, *displays, std::move(edge));
        connect(
            sensor.get(), &EdgeSensor::openByScrollRequested, this,
            [this](std::optional<DisplayInfo> display) { panel->open(PanelOpenReason::scroll, display); });
        connect(sensor.get(), &EdgeSensor::closeByScrollRequested, this,
                [this] { panel->requestClose(PanelCloseReason::scrollUp); });
        connect(panel.get(), &PanelController::stateChanged, this, [this](PanelController::State state) {
            sensor->setPanelShown(state != PanelController::State::closed);
        });
        QVERIFY(sensor->start());
        wallpaper.setGeometry(QGuiApplication::primaryScreen()->geometry());
        wallpaper.show();
        wallpaper.lower();
        QVERIFY(QTest::qWaitForWindowExposed(&wallpaper));
    }

    void cleanupTestCase() {
        wallpaper.hide();
        sensor.reset();
        panel.reset();
    }

    // Drags that start over another application's window: its press starts a grab, under which
    // the release still reaches the sensor. The bands are never seen and answer the drag.
    void dragsFromAnotherApplicationComeAndGo() {
        test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        test::XDragSource source(QRect(300, 300, 240, 160));
        QVERIFY(source.isOpen());
        const DisplayInfo display = displays->displayUnderPointer();
        const QPoint top = displays->coordinates()
                               .toQt(QPointF(display.frame.center().x(), display.frame.bottom()))
                               .toPoint() +
                           QPoint(0, 1);
        QScreen* screen = QGuiApplication::primaryScreen();
        const auto topStrip = [&] {
            return screen->grabWindow(0, 0, 0, screen->geometry().width(), 4).toImage();
        };
        pointer.moveTo(QPoint(600, 700));
        QTRY_VERIFY_WITH_TIMEOUT(!topStrip().isNull(), 5000);
        const QImage before = topStrip();
        QSignalSpy drops(sensor.get(), &EdgeSensor::openByDropRequested);

        for (int drag = 1; drag <= 3; ++drag) {
            pointer.moveTo(QPoint(420, 380));
            pointer.button(true);
            source.startDrag();
            QTRY_VERIFY_WITH_TIMEOUT(sensor->dragActive(), 5000);
            QCOMPARE(sensor->dropSensors().size(), displays->all().size());

            pointer.moveTo(top);
            const xcb_window_t band = source.windowUnderPointer();
            QVERIFY(source.isInputOnly(band));
            QVERIFY(source.isDropTarget(band));
            QCOMPARE(topStrip(), before);
            source.enter(band, top);
            QTRY_COMPARE_WITH_TIMEOUT(drops.size(), drag, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(source.status(), std::optional<bool>(true), 5000);
            source.leave(band);

            pointer.button(false);
            QTRY_VERIFY_WITH_TIMEOUT(sensor->dropSensors().isEmpty(), 5000);
            QVERIFY(!sensor->dragActive());
            source.endDrag();
        }
        // A drag whose selection loses its owner is over, even before a release is seen.
        pointer.moveTo(QPoint(420, 380));
        pointer.button(true);
        source.startDrag();
        QTRY_VERIFY_WITH_TIMEOUT(sensor->dragActive(), 5000);
        source.dropSelection();
        QTRY_VERIFY_WITH_TIMEOUT(sensor->dropSensors().isEmpty(), 5000);
        pointer.button(false);
        source.endDrag();

        QCOMPARE(panel->state(), PanelController::State::closed);
        pointer.moveTo(QPoint(600, 700));
    }

    void aWheelStepAtTheTopEdgeOpensThePanel() {
        test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const DisplayInfo display = displays->displayUnderPointer();
        const QPoint top = displays->coordinates()
                               .toQt(QPointF(display.frame.center().x(), display.frame.bottom()))
                               .toPoint();
        QSignalSpy scrolls(input, &EdgeInput::scrolled);

        // Just below the band: seen, but nothing opens.
        pointer.moveTo(top + QPoint(0, int(display.menuBarHeight + EdgeSensor::bandSlack + 1)));
        pointer.wheelDown();
        QVERIFY(scrolls.wait(5000));
        QCOMPARE(panel->state(), PanelController::State::closed);

        // At the top edge: the panel opens there.
        pointer.moveTo(top + QPoint(0, 1));
        pointer.wheelDown();
        QTRY_VERIFY_WITH_TIMEOUT(scrolls.size() >= 2, 5000);
        QVERIFY(panel->state() != PanelController::State::closed);
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        // Away from the edge, so the screenshot shows no pointer on the panel's top.
        pointer.moveTo(top + QPoint(0, 700));
    }

    void theOpenPanelHasItsFrame() {
        QCOMPARE(panel->state(), PanelController::State::open);
        const DisplayInfo display = *panel->display();
        const double height = PanelSizing::height(settings->value(Setting::panelHeight()),
                                                  PanelController::availableHeight(display));
        const QRect expected =
            displays->coordinates().toQt(PanelController::panelFrame(display, height)).toRect();
        QCOMPARE(window->frame(), expected);
        QCOMPARE(window->geometry(), expected);
        QVERIFY(window->isVisible());
        QCOMPARE(window->content().lift(), 0.0);

        // On every desktop, out of the task bar.
        QCOMPARE(cardinals(window->winId(), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
                 QList<quint32>{0xFFFFFFFF});
        const QList<quint32> states = cardinals(window->winId(), "_NET_WM_STATE", XCB_ATOM_ATOM);
        QVERIFY(states.contains(atomNamed("_NET_WM_STATE_STICKY")));
        QVERIFY(states.contains(atomNamed("_NET_WM_STATE_ABOVE")));
        QVERIFY(states.contains(atomNamed("_NET_WM_STATE_SKIP_TASKBAR")));
    }

    void aScreenshotOfTheOpenPanel() {
        QCOMPARE(panel->state(), PanelController::State::open);
        QCoreApplication::processEvents();
        window->repaint();
        QScreen* screen = window->screen();
        const QRect frame = window->geometry();
        // The panel and a strip of the desktop under it.
        const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height() + 60);
        QVERIFY(!shot.isNull());
        const QString path = test::artifactsPath(QStringLiteral("panel-open.png"));
        QVERIFY(shot.save(path));
        qInfo() << "screenshot:" << path;
    }

    // The first web view put into the shown panel makes Qt build its native window again: the
    // new window is on every desktop too and takes the keyboard back.
    void aWebViewKeepsThePanelOnEveryDesktopWithTheKeyboard() {
        QCOMPARE(panel->state(), PanelController::State::open);
        window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 5000);
        const WId before = window->winId();
        auto view = std::make_unique<QWebEngineView>(&window->content());
        view->setGeometry(0, 0, 200, 100);
        view->setHtml(QStringLiteral("<p>A page</p>"));
        view->show();
        QTRY_VERIFY_WITH_TIMEOUT(window->winId() != before, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(cardinals(window->winId(), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
                                  QList<quint32>{0xFFFFFFFF}, 5000);
    }

    void theContentSlidesBackUpOnClosing() {
        panel->close(PanelCloseReason::menu);
        QCOMPARE(panel->state(), PanelController::State::closing);
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::closed, 5000);
        QVERIFY(!window->isVisible());
    }

    // Under a window manager that switches desktops by a wheel step on the bare desktop, with a
    // window of another program under the top edge: the steps at the edge that open and close
    // the panel reach neither. A click and a drag begun at the edge, and a step below it, reach
    // the window as always.
    void theStepsAtTheEdgeReachNoWindowThere() {
        QCOMPARE(panel->state(), PanelController::State::closed);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        wallpaper.hide();
        QProcess manager;
        manager.start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(manager.waitForStarted());
        const auto stop = qScopeGuard([this, &manager] {
            // Openbox keeps the number of desktops on the X server for the next window manager:
            // the other tests find its usual four.
            const bool restored = QTest::qWaitFor(
                [this] {
                    tellWindowManager("_NET_NUMBER_OF_DESKTOPS", rootWindow(), 4);
                    return cardinals(rootWindow(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL) ==
                           QList<quint32>{4};
                },
                10000);
            if (!restored)
                qWarning("openbox kept two desktops");
            manager.terminate();
            manager.waitForFinished(5000);
            forgetWindowManager();
            wallpaper.show();
        });
        QTRY_VERIFY_WITH_TIMEOUT(windowManagerRuns(), 10000);
        // Asked until heard: openbox sets its own number once it has read its configuration.
        QTRY_VERIFY_WITH_TIMEOUT(
            (tellWindowManager("_NET_NUMBER_OF_DESKTOPS", rootWindow(), 2),
             cardinals(rootWindow(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL) == QList<quint32>{2}),
            10000);
        QCOMPARE(currentDesktop(), 0u);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        UnderTheEdge under;
        under.setGeometry(QRect(0, 0, screen.width() / 2, 300));
        under.show();
        QVERIFY(QTest::qWaitForWindowExposed(&under));
        QTRY_COMPARE_WITH_TIMEOUT(under.mapToGlobal(QPoint(0, 0)), QPoint(0, 0), 5000);

        test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const DisplayInfo display = displays->displayUnderPointer();
        const int over = under.width() / 2;
        const int bare = screen.width() * 3 / 4;
        const int below = int(display.menuBarHeight + EdgeSensor::bandSlack) + 10;

        // Pressed at the edge, let go lower down: the window has the press and the release.
        pointer.moveTo(QPoint(over, 0));
        pointer.button(true);
        pointer.moveTo(QPoint(over, 80));
        pointer.button(false);
        QTRY_COMPARE_WITH_TIMEOUT(under.releases, QList<QPoint>{QPoint(over, 80)}, 5000);
        QCOMPARE(under.presses, QList<QPoint>{QPoint(over, 0)});

        // Over the window: open and close. The first step the window gets is the one below the
        // edge (a window gets its events in order).
        QVERIFY(bandHolds(pointer, QPoint(over, 0), 5, true));
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        QVERIFY(bandHolds(pointer, QPoint(over, 0), 4, true));
        pointer.wheelUp();
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::closed, 5000);
        QVERIFY(bandHolds(pointer, QPoint(over, below), 5, false));
        pointer.wheelDown();
        QTRY_VERIFY_WITH_TIMEOUT(!under.wheels.isEmpty(), 5000);
        QCOMPARE(under.wheels, QList<QPoint>{QPoint(over, below)});

        // Over the bare desktop: open and close, and the desktop stays.
        QVERIFY(bandHolds(pointer, QPoint(bare, 0), 5, true));
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        QVERIFY(bandHolds(pointer, QPoint(bare, 0), 4, true));
        pointer.wheelUp();
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::closed, 5000);
        QVERIFY(windowManagerCaughtUp());
        QCOMPARE(currentDesktop(), 0u);
        pointer.moveTo(screen.center());
    }

    // A full-screen window of another program: a wheel step at each height of the band opens the
    // panel and never reaches the window; from the first row below the band the window has it.
    void aStepThatOpensThePanelNeverReachesTheWindowBelow() {
        QCOMPARE(panel->state(), PanelController::State::closed);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        test::XWheelCounter under(screen);
        QVERIFY(under.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(under.isExposed(), 5000);
        test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const DisplayInfo display = displays->displayUnderPointer();
        const QRect band = EdgeSensor::bandRows(display, displays->coordinates());
        QCOMPARE(band.top(), screen.top());
        const int x = screen.width() / 3;
        const QPoint away(x, band.bottom() + 40);
        QSignalSpy scrolls(input, &EdgeInput::scrolled);

        QList<QPoint> expected;
        for (int y = band.top(); y <= band.bottom() + 2; ++y) {
            const bool opens = y <= band.bottom();
            // A step up at the very top first, so that the step down is a new intent. It closes
            // nothing, so the window has it.
            pointer.moveTo(QPoint(x, band.top()));
            pointer.wheelUp();
            expected.append(QPoint(x, band.top()));
            QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 1, 5000);
            scrolls.clear();
            QVERIFY(bandHolds(pointer, QPoint(x, y), 5, opens));
            pointer.wheelDown();
            QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 1, 5000);
            scrolls.clear();
            QCOMPARE(panel->state() != PanelController::State::closed, opens);
            if (opens) {
                panel->close(PanelCloseReason::menu);
                QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::closed, 5000);
            } else {
                expected.append(QPoint(x, y));
            }
            // A step well below the band reaches the window after any step before it.
            QVERIFY(bandHolds(pointer, away, 5, false));
            pointer.wheelDown();
            expected.append(away);
            QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 1, 5000);
            scrolls.clear();
            QTRY_COMPARE_WITH_TIMEOUT(under.wheels().size(), expected.size(), 5000);
            QVERIFY2(under.wheels() == expected, qPrintable(QStringLiteral("at y = %1").arg(y)));
        }
        pointer.moveTo(screen.center());
    }

    // A full-screen window of another program and a band that takes only the steps that open or
    // close the panel: with opening by scrolling off, every step down at every row of the band
    // reaches the window, as does every step up while the panel is shut, and the panel stays shut.
    void stepsThatOpenNothingReachTheWindowBelow() {
        QCOMPARE(panel->state(), PanelController::State::closed);
        const auto restore = qScopeGuard([this] { settings->set(Setting::openByScrollDown(), true); });
        settings->set(Setting::openByScrollDown(), false);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        test::XWheelCounter under(screen);
        QVERIFY(under.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(under.isExposed(), 5000);
        test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const QRect band = EdgeSensor::bandRows(displays->displayUnderPointer(), displays->coordinates());
        const int x = screen.width() / 2;
        // The sensor's reports come on their own connection: each step is waited for there too,
        // so that the panel is judged after the sensor saw the steps, and none is left for later.
        QSignalSpy scrolls(input, &EdgeInput::scrolled);
        QList<QPoint> expected;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            pointer.moveTo(QPoint(x, y));
            pointer.wheelDown();
            pointer.wheelUp();
            expected << QPoint(x, y) << QPoint(x, y);
            QTRY_COMPARE_WITH_TIMEOUT(under.wheels().size(), expected.size(), 5000);
            QVERIFY2(under.wheels() == expected, qPrintable(QStringLiteral("at y = %1").arg(y)));
            QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), expected.size(), 5000);
        }
        QCOMPARE(panel->state(), PanelController::State::closed);
        pointer.moveTo(screen.center());
    }

    void anotherProgramsWheelWithModifiers_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<KeySym>>("keys");
        QTest::newRow("Super+wheel down") << 5 << int(XCB_MOD_MASK_4) << QList<KeySym>{XK_Super_L};
        QTest::newRow("Super+wheel up") << 4 << int(XCB_MOD_MASK_4) << QList<KeySym>{XK_Super_L};
        QTest::newRow("Ctrl+Alt+wheel down")
            << 5 << int(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1) << QList<KeySym>{XK_Control_L, XK_Alt_L};
    }
    // Another program binds the wheel with modifiers on the root window, as xbindkeys does for the
    // volume: its grab is granted while the band holds its steps at the edge and while it does
    // not, and the step with those modifiers there is that program's. The plain step at the edge
    // still opens the panel and reaches no window.
    void anotherProgramsWheelWithModifiers() {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(QList<KeySym>, keys);
        QCOMPARE(panel->state(), PanelController::State::closed);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        test::XWheelCounter under(screen);
        QVERIFY(under.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(under.isExposed(), 5000);
        test::XTestPointer pointer;
        test::XTestKeyboard keyboard;
        test::XButtonGrabs other;
        QVERIFY(pointer.isOpen() && keyboard.isOpen() && other.isOpen());
        const QRect band = EdgeSensor::bandRows(displays->displayUnderPointer(), displays->coordinates());
        const QPoint top(screen.width() / 2, band.top());
        const QPoint low(screen.width() / 2, 500);

        QVERIFY(bandHolds(pointer, low, 5, false));
        QVERIFY(other.grab(quint8(button), quint16(modifiers)));
        other.ungrab(quint8(button), quint16(modifiers));
        QVERIFY(bandHolds(pointer, top, 5, true));
        QVERIFY(other.grab(quint8(button), quint16(modifiers)));
        // The probe's own brief grab of the plain step may have met the band's first try; the
        // band takes it on the next move and says so.
        QTRY_VERIFY_WITH_TIMEOUT(!sensor->wheelStepsRefused(), 5000);

        QSignalSpy scrolls(input, &EdgeInput::scrolled);
        for (KeySym key : keys)
            keyboard.hold(key, true);
        button == 5 ? pointer.wheelDown() : pointer.wheelUp();
        for (KeySym key : keys)
            keyboard.hold(key, false);
        QTRY_COMPARE_WITH_TIMEOUT(other.presses().size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 1, 5000);
        QCOMPARE(other.presses().constFirst(), (QPair<quint8, quint16>(quint8(button), quint16(modifiers))));
        // Held with modifiers, a step down opens the panel as a plain one does.
        if (panel->state() != PanelController::State::closed) {
            QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
            panel->close(PanelCloseReason::menu);
            QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::closed, 5000);
        }

        QVERIFY(bandHolds(pointer, top, 5, true));
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        panel->close(PanelCloseReason::menu);
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::closed, 5000);
        QVERIFY(bandHolds(pointer, low, 5, false));
        scrolls.clear();
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(under.wheels().size(), 1, 5000);
        QCOMPARE(under.wheels(), QList<QPoint>{low});
        QCOMPARE(other.presses().size(), 1);
        // The sensor saw that step too, so that none of this row's steps is left for the next.
        QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 1, 5000);
        other.ungrab(quint8(button), quint16(modifiers));
        pointer.moveTo(screen.center());
    }

    // A program that took the plain step at the edge first keeps it: the sensor says that the
    // band lacks it, the step is that program's (and still opens the panel), and once the
    // program lets go the band takes the step again and says nothing more.
    void aStepAnotherProgramHoldsIsSaid() {
        QCOMPARE(panel->state(), PanelController::State::closed);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        test::XTestPointer pointer;
        test::XButtonGrabs other;
        QVERIFY(pointer.isOpen() && other.isOpen());
        const QRect band = EdgeSensor::bandRows(displays->displayUnderPointer(), displays->coordinates());
        const QPoint top(screen.width() / 2, band.top());
        QSignalSpy told(sensor.get(), &EdgeSensor::wheelStepsRefusedChanged);

        QVERIFY(bandHolds(pointer, QPoint(top.x(), 500), 5, false));
        QVERIFY(other.grab(5, 0));
        pointer.moveTo(top);
        QTRY_VERIFY_WITH_TIMEOUT(sensor->wheelStepsRefused(), 5000);
        QCOMPARE(told.size(), 1);
        pointer.wheelDown();
        QTRY_COMPARE_WITH_TIMEOUT(other.presses().size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        panel->close(PanelCloseReason::menu);
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::closed, 5000);
        // Still lacking while the panel was shown: that state asks for other steps.
        QVERIFY(sensor->wheelStepsRefused());

        other.ungrab(5, 0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                pointer.moveTo(top + QPoint(1, 0));
                pointer.moveTo(top);
                return !sensor->wheelStepsRefused();
            },
            5000));
        QVERIFY(bandHolds(pointer, top, 5, true));
        QCOMPARE(told.size(), 2);
        pointer.moveTo(screen.center());
    }
};

BRINDLET_TEST(TestPanelOnX11)
#include "tst_PanelOnX11.moc"
