#include "TestRegistry.h"
#include "app/PlaceholderContents.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/Drag/ColumnDragger.h"
#include "app/Columns/Drag/DragLabelWindow.h"
#include "app/Columns/Drag/LiftedCard.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"

#include <QLabel>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// Qt's desktop is one 1440 x 900 screen with a 24-point menu bar; the panel window hangs from
// y = 100 and its columns fill it (900 x 500). Pointer points are in Qt's global coordinates.
struct Fixture {
    const QRectF screen{0, 0, 1440, 900};
    SettingsStore settings{SettingsDocument(), nullptr};
    test::PlaceholderContents contents;
    ManualClock clock;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Owned by the window, its Qt parent, so this pointer is valid only until the destructor
    // resets the window.
    ColumnsContainerView* container;
    std::unique_ptr<ColumnsController> controller;
    std::unique_ptr<ColumnDragger> dragger;

    // Holds one display at first, with the same frame as the screen above. Tests may append more
    // during a run, because the dragger asks for the list through a callback.
    QList<DisplayInfo> displays{DisplayInfo{1, QRectF(0, 0, 1440, 900), 24, {}, 0, 0, false}};
    bool panelClosed = false;
    std::optional<DisplayInfo> panelDisplay = displays.first();
    QList<DisplayInfo> opened;
    int stepAsides = 0;
    // A running balance of hold requests: 1 while a drag keeps the panel held, and 0 once every
    // hold has been given back. A leaked or doubled release shows up as any other number.
    int holds = 0;
    // Both ways of floating a column end up here, the one with a full frame and the one with a
    // point and a size, so a test counts drops without caring which was used.
    QList<std::pair<ColumnID, QRectF>> floated;
    QStringList usage;
    QPointF pointer; // what the desktop answers once the panel's window is gone
    bool buttonsDown = true;

    // The window, the container and the controller are each told 900 x 500 and must agree, or
    // points in the tests such as x = 895 would no longer be 5 points inside the right edge. The
    // dragger is built last because its callbacks reach the container and the controller.
    Fixture() {
        ColumnsContainerView::Services views;
        views.content = [this](const ColumnID& id) { return contents(id); };
        views.allColumns = [] { return ColumnID::builtIn; };
        views.layoutMode = [] { return LayoutMode::free; };
        container = new ColumnsContainerView(views, window.get());
        ColumnsController::Services hooks;
        hooks.columnTitle = [](const ColumnID& id) { return ColumnInfo::of(id).title; };
        controller = std::make_unique<ColumnsController>(settings, container, hooks);
        // The connection has no context object, so it lasts as long as the controller. The
        // destructor ends it while the usage list still exists.
        QObject::connect(controller.get(), &ColumnsController::usage,
                         [this](const QString& event) { usage.append(event); });
        window->setGeometry(0, 100, 900, 500);
        container->setGeometry(0, 0, 900, 500);
        window->show();
        controller->setAvailable(QSizeF(900, 500));
        controller->refresh();
        dragger = std::make_unique<ColumnDragger>(services());
    }
    // Left to the default order, the lists and counters declared after the dragger would be
    // destroyed before it, although its callbacks write to them. Resetting by hand takes down the
    // users first: the dragger, then the controller, then the window with the container.
    ~Fixture() {
        dragger.reset();
        controller.reset();
        window.reset();
    }

    // The callbacks capture this fixture by address, so it must stay where it is for as long as
    // the dragger lives.
    ColumnDragger::Services services() {
        ColumnDragger::Services s;
        s.clock = &clock;
        s.container = [this] { return container; };
        s.panelClosed = [this] { return panelClosed; };
        s.panelDisplay = [this] { return panelDisplay; };
        // Opening also moves the panel to the given display, so a later question about where the
        // panel is gets the new answer, as it would in the app.
        s.openPanelForDrop = [this](const DisplayInfo& display) {
            opened.append(display);
            panelClosed = false;
            panelDisplay = display;
        };
        // Only the flag changes here. A test that needs the window gone as well has to hide it
        // itself.
        s.stepAside = [this] {
            ++stepAsides;
            panelClosed = true;
        };
        s.dragHold = [this](bool on) { holds += on ? 1 : -1; };
        s.displays = [this] { return displays; };
        s.coordinates = [this] { return ScreenCoordinates(screen); };
        s.place = [this](const ColumnID& id, const LayoutPlacement& placement) {
            controller->place(id, placement);
        };
        s.refresh = [this] { controller->refresh(); };
        s.columnTitle = [](const ColumnID& id) { return ColumnInfo::of(id).title; };
        s.floatColumn = [this](const ColumnID& id, const QRectF& frame) { floated.append({id, frame}); };
        s.floatColumnAt = [this](const ColumnID& id, const QPointF& point, const QSizeF& size) {
            floated.append({id, QRectF(point, size)});
        };
        s.pointer = [this] { return pointer; };
        s.buttonsDown = [this] { return buttonsDown; };
        return s;
    }

    ColumnCardView* card(const ColumnID& id) const { return container->cards().value(id); }
    // A point on the column's header, in global coordinates.
    QPointF header(const ColumnID& id) const {
        return QPointF(card(id)->mapToGlobal(QPoint(card(id)->width() / 2, 10)));
    }
    QPointF middle(const ColumnID& id) const {
        return QPointF(card(id)->mapToGlobal(card(id)->rect().center()));
    }
    // Starts a drag at the middle of the card's header. The press alone lifts nothing; a far
    // enough move has to follow.
    void press(const ColumnID& id) { dragger->drag(id, card(id), header(id), nullptr); }
    QStringList order() const {
        QStringList names;
        for (const ColumnID& id : controller->tree().columns())
            names.append(id.rawValue);
        return names;
    }
};

// The panel ends at y = 600, so this point is 200 points under it and still on the 900-point
// screen.
const QPointF belowThePanel(700, 800);

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own Fixture, so no drag or layout carries over from
// one row to the next.
class TestColumnDragger : public QObject {
    Q_OBJECT

private slots:
    void clicksThatNeverBecomeDrags_data();
    void clicksThatNeverBecomeDrags();
    void thePanelStepsAsideAfterHalfASecondOutside();
    void theMenuBarOpensThePanelOnItsScreen();
    void dropsAwayFromThePanelFloatWithTheLiftedFrame_data();
    void dropsAwayFromThePanelFloatWithTheLiftedFrame();
    void dropsInThePanel_data();
    void dropsInThePanel();
    void escapeRestoresTheLayout();
    void sidebarDrags_data();
    void sidebarDrags();
};

// The rows sit on the click side of the limit: exactly 4 points is still a click, and the distance
// is measured diagonally, as 3 by 2.6 gives the root of 15.76, about 3.97. The last row lets go
// 100 points away, yet stays a click because no move was reported before it.
void TestColumnDragger::clicksThatNeverBecomeDrags_data() {
    QTest::addColumn<QPointF>("moveBy");    // a move before the release, or none
    QTest::addColumn<QPointF>("releaseBy"); // where the button goes up
    QTest::newRow("still") << QPointF() << QPointF();
    QTest::newRow("four points") << QPointF(4, 0) << QPointF(4, 0);
    QTest::newRow("3 by 2.6 (3.97)") << QPointF(3, 2.6) << QPointF(3, 2.6);
    QTest::newRow("released far without a move") << QPointF() << QPointF(60, 80);
}

// A click must leave no trace: the hold taken at the press is returned, and order, usage, lifted
// column and preview are as before.
void TestColumnDragger::clicksThatNeverBecomeDrags() {
    QFETCH(QPointF, moveBy);
    QFETCH(QPointF, releaseBy);
    Fixture f;
    const QStringList before = f.order();
    const QPointF start = f.header(ColumnID::notes);
    f.press(ColumnID::notes);
    QCOMPARE(f.holds, 1);
    // A null offset stands for no move event at all, which is different from a move that ends on
    // the starting point.
    if (!moveBy.isNull())
        f.dragger->pointerMoved(start + moveBy, {});
    QVERIFY(!f.dragger->liftedCard());
    f.dragger->pointerReleased(start + releaseBy, {});

    QVERIFY(!f.dragger->isDragging());
    QCOMPARE(f.holds, 0);
    QVERIFY(f.floated.isEmpty());
    QCOMPARE(f.order(), before);
    QVERIFY(f.usage.isEmpty());
    QVERIFY(!f.container->lifted);
    QVERIFY(!f.container->preview());
}

void TestColumnDragger::thePanelStepsAsideAfterHalfASecondOutside() {
    Fixture f;
    f.press(ColumnID::files);
    f.dragger->pointerMoved(belowThePanel, {});
    QVERIFY(f.dragger->liftedCard());
    // Just short of the half second. Together with the second stay below, the time outside adds up
    // to 0.9 seconds, so a timer that summed the stays instead of restarting would close the panel
    // too early.
    f.clock.advance(0.45);
    // Back on the columns just in time: the outside time starts again.
    f.dragger->pointerMoved(f.middle(ColumnID::notes), {});
    f.clock.advance(0.3);
    f.dragger->pointerMoved(belowThePanel, {});
    f.clock.advance(0.45);
    QCOMPARE(f.stepAsides, 0);
    // Resting outside: the repeating step closes the panel once the half second is over.
    f.clock.advance(0.1);
    // The second stay has now lasted 0.45 + 0.1 = 0.55 seconds, with no pointer event since it
    // began, so the clock alone must trigger this. The further second after it checks that the
    // panel is not asked to step aside again.
    QCOMPARE(f.stepAsides, 1);
    f.clock.advance(1);
    QCOMPARE(f.stepAsides, 1);
    QCOMPARE(f.holds, 1); // the drag still holds the panel

    // The panel's window is gone, and with it the pointer grab: the pointer is followed by asking,
    // and the button going up drops the column there.
    f.window->hide();
    f.pointer = QPointF(1000, 700);
    f.clock.advance(0.05);
    // The offset runs from the pointer to the card's top left corner, so the card keeps its place
    // under the pointer even when the position was asked for rather than sent.
    QCOMPARE(f.dragger->liftedCard()->geometry().topLeft(),
             f.pointer.toPoint() + f.dragger->liftedCard()->offset());
    f.buttonsDown = false;
    f.clock.advance(0.05);
    QCOMPARE(f.floated.size(), 1);
    QCOMPARE(f.holds, 0);
    // No timer may be left after the drop, or the repeating step would go on asking for the
    // pointer with no drag to serve.
    QCOMPARE(f.clock.pendingTimers(), 0);
    // This check waits with the event loop running, so the drag may finish ending a little after
    // the drop itself.
    QTRY_VERIFY(!f.dragger->isDragging());
}

void TestColumnDragger::theMenuBarOpensThePanelOnItsScreen() {
    Fixture f;
    // Lies directly to the right of the first display, so x from 1440 up belongs to it. Its menu
    // bar is 24 points high, which with the slack puts y = 25 inside the band.
    const DisplayInfo other{2, QRectF(1440, 0, 1440, 900), 24, {}, 0, 0, false};
    f.displays.append(other);
    f.press(ColumnID::files);
    f.dragger->pointerMoved(QPointF(300, 60), {}); // off the panel, below the band
    // In the band of the screen where the panel is open: nothing more.
    f.dragger->pointerMoved(QPointF(300, 20), {});
    QVERIFY(f.opened.isEmpty());
    // Into the band of the other screen (2 points of slack under it): the panel opens there.
    f.dragger->pointerMoved(QPointF(1600, 25), {});
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened.first().id, 2u);
    // Resting there, and moving along that band, opens nothing more; nor does the band stop
    // the panel from being held open by the outside rule.
    f.panelClosed = true;
    f.clock.advance(1);
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.stepAsides, 0);
    f.panelClosed = false;
    f.dragger->pointerMoved(QPointF(1700, 5), {});
    QCOMPARE(f.opened.size(), 1);
    // Ends the drag without a drop, so nothing is placed or floated on the way out.
    f.dragger->escapePressed();
}

void TestColumnDragger::dropsAwayFromThePanelFloatWithTheLiftedFrame_data() {
    QTest::addColumn<QPointF>("drop");
    QTest::addColumn<bool>("alt");
    QTest::newRow("below the panel") << belowThePanel << false;
    // The middle of the panel, where a plain release would count as a drop among the columns. With
    // Alt held the column floats all the same.
    QTest::newRow("Alt over the panel") << QPointF(450, 350) << true;
}

void TestColumnDragger::dropsAwayFromThePanelFloatWithTheLiftedFrame() {
    QFETCH(QPointF, drop);
    QFETCH(bool, alt);
    const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
    Fixture f;
    const QPointF start = f.header(ColumnID::notes);
    // Taken before the press, because the drag changes the layout and the card's place in it. Both
    // the lifted card and the landing frame are measured from this rectangle.
    const QRect cardFrame = *f.container->screenFrame(ColumnID::notes);
    f.press(ColumnID::notes);
    f.dragger->pointerMoved(drop, modifiers);
    LiftedCard* lifted = f.dragger->liftedCard();
    QVERIFY(lifted);
    QCOMPARE(lifted->objectName(), u"column.lifted"_s);
    QCOMPARE(f.container->lifted, ColumnID::notes);
    // The card moves by exactly as much as the pointer did. Both points are whole numbers, so
    // rounding adds no error.
    QCOMPARE(lifted->geometry(), cardFrame.translated((drop - start).toPoint()));
    // The panel shows its columns as if the dragged one were gone.
    QVERIFY(f.container->preview());
    QVERIFY(!f.container->preview()->tree.contains(ColumnID::notes));

    f.dragger->pointerReleased(drop, modifiers);
    QCOMPARE(f.floated.size(), 1);
    QCOMPARE(f.floated.first().first, ColumnID::notes);
    const QRect landed = cardFrame.translated((drop - start).toPoint());
    // The dragger reports the frame in the app's own screen coordinates, so the expected Qt
    // rectangle is converted before the two are compared.
    QCOMPARE(f.floated.first().second, ScreenCoordinates(f.screen).fromQt(QRectF(landed)));
    QCOMPARE(f.holds, 0);
    QVERIFY(!f.container->lifted);
    QVERIFY(!f.container->preview());
    QVERIFY(!f.dragger->liftedCard());
}

void TestColumnDragger::dropsInThePanel_data() {
    QTest::addColumn<QPointF>("drop"); // in the panel window's coordinates
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("placed");
    QTest::newRow("on its own card") << QPointF(300, 300)
                                     << QStringList{u"files"_s, u"notes"_s, u"clipboard"_s, u"calendar"_s}
                                     << false;
    // 5 points inside the right edge of the 900-point panel, so notes moves from second place to
    // last.
    QTest::newRow("at the right edge")
        << QPointF(895, 300) << QStringList{u"files"_s, u"clipboard"_s, u"calendar"_s, u"notes"_s} << true;
}

void TestColumnDragger::dropsInThePanel() {
    QFETCH(QPointF, drop);
    QFETCH(QStringList, order);
    QFETCH(bool, placed);
    Fixture f;
    QCOMPARE(f.order(), (QStringList{u"files"_s, u"notes"_s, u"clipboard"_s, u"calendar"_s}));
    f.press(ColumnID::notes);
    const QPointF global = QPointF(f.window->mapToGlobal(drop.toPoint()));
    // Out and back in: the drop counts where the pointer is at the release.
    f.dragger->pointerMoved(belowThePanel, {});
    f.dragger->pointerMoved(global, {});
    f.dragger->pointerReleased(global, {});

    QCOMPARE(f.order(), order);
    // The usage event tells a real placement from a drop that leaves the order alone, which
    // comparing the order by itself could not.
    QCOMPARE(f.usage.contains(u"layout.placed"_s), placed);
    QVERIFY(f.floated.isEmpty());
    QCOMPARE(f.holds, 0);
    QVERIFY(!f.container->preview());
    QVERIFY(!f.card(ColumnID::notes)->isHidden());
}

void TestColumnDragger::escapeRestoresTheLayout() {
    Fixture f;
    const QStringList before = f.order();
    f.press(ColumnID::clipboard);
    // Going over the edge first creates a preview, so Escape has something to undo even though the
    // pointer has left the panel by then.
    f.dragger->pointerMoved(QPointF(f.window->mapToGlobal(QPoint(895, 300))), {});
    QVERIFY(f.container->preview());
    f.dragger->pointerMoved(belowThePanel, {});
    f.dragger->escapePressed();
    QVERIFY(!f.dragger->isDragging());
    // Later events find no drag.
    f.dragger->pointerReleased(belowThePanel, {});
    QVERIFY(f.floated.isEmpty());
    QCOMPARE(f.order(), before);
    QVERIFY(f.usage.isEmpty());
    QCOMPARE(f.holds, 0);
    QVERIFY(!f.container->preview());
    QVERIFY(!f.container->lifted);
    QVERIFY(!f.card(ColumnID::clipboard)->isHidden());
}

void TestColumnDragger::sidebarDrags_data() {
    QTest::addColumn<QList<QPointF>>("moves"); // in the panel window's coordinates
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("label"); // after the last move; empty: hidden
    QTest::addColumn<bool>("calendarOn");
    // 20 points to the left of the panel's columns, so the drag starts outside them.
    const QPointF sidebar(-20, 50);
    const QPointF rightEdge(895, 300);
    const QPointF off(700, 700);
    // The offset of 3 by 4 is exactly 5 points, still a click for a sidebar drag. Such a click
    // answers false.
    QTest::newRow("a click within five points")
        << QList<QPointF>{sidebar + QPointF(3, 4)} << false << QString() << false;
    QTest::newRow("onto the right edge")
        << QList<QPointF>{sidebar + QPointF(30, 0), rightEdge} << true << u"Show Calendar here"_s << true;
    // The answer is true although calendar stays off: it tells that the press became a drag, not
    // that a column was shown.
    QTest::newRow("over the panel, then released off it")
        << QList<QPointF>{rightEdge, off} << true << QString() << false;
}

void TestColumnDragger::sidebarDrags() {
    QFETCH(QList<QPointF>, moves);
    QFETCH(bool, answer);
    QFETCH(QString, label);
    QFETCH(bool, calendarOn);
    Fixture f;
    // Calendar is taken out of the layout first, so that finding it visible at the end can only
    // come from the drop.
    f.settings.set(Setting::visibleColumns(), QStringList{u"files"_s, u"notes"_s, u"clipboard"_s});
    f.controller->refresh();
    const auto global = [&f](const QPointF& point) {
        return QPointF(f.window->mapToGlobal(point.toPoint()));
    };
    // Empty until the callback runs, which keeps "not answered yet" apart from an answer of false.
    // The answer must come at the release, not during the moves.
    std::optional<bool> answered;
    f.dragger->dragFromSidebar(ColumnID::calendar, global(QPointF(-20, 50)),
                               [&](bool done) { answered = done; });
    QCOMPARE(f.holds, 1);
    for (const QPointF& point : moves)
        f.dragger->pointerMoved(global(point), {});
    DragLabelWindow* window = f.dragger->label();
    // The label window exists from the start of the drag, even for a click, and is merely hidden
    // while it has nothing to say.
    QVERIFY(window);
    QCOMPARE(window->objectName(), u"drag.label"_s);
    QCOMPARE(window->isVisible(), !label.isEmpty());
    if (!label.isEmpty()) {
        QCOMPARE(window->label()->text(), label);
        const QPoint at = global(moves.last()).toPoint();
        // The label hangs to the lower right of the pointer: at the right edge the pointer is at
        // (895, 400) on the screen, so the label starts at (909, 410).
        QCOMPARE(window->geometry().topLeft(), at + QPoint(14, 10));
        QCOMPARE(window->height(), 24);
    }
    QVERIFY(!answered);
    f.dragger->pointerReleased(global(moves.last()), {});
    QCOMPARE(answered, std::optional<bool>(answer));
    QVERIFY(!f.dragger->isDragging());
    QCOMPARE(f.holds, 0);
    QCOMPARE(f.controller->visible().contains(ColumnID::calendar), calendarOn);
    if (calendarOn)
        QCOMPARE(f.order().last(), u"calendar"_s);
    QVERIFY(!f.container->preview());
}

// The moc file has to be included below because the class with Q_OBJECT is declared in this source
// file and not in a header.
BRINDLET_TEST(TestColumnDragger)
#include "tst_ColumnDragger.moc"
