/*
 * Tests how a tree of columns becomes cards on screen and how clicks and drags find their way back
 * into the settings. The controller reads the visible columns from the settings, fits them to the
 * available size and hands a tree to the container. The container then creates, places, parks or
 * slides the cards. Most tests use the fixture, which plays the part of the panel by passing sizes
 * on itself. Expected frames are mostly taken from the same LayoutTree, so these tests check the
 * placing and not the layout arithmetic.
 */
#include "TestRegistry.h"
#include "app/PlaceholderContents.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/Header/ColumnHeaderView.h"
#include "app/Columns/LayoutHandleView.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Kit/StripGripView.h"
#include "app/Panel/PanelBodyView.h"
#include "core/Columns/FloatingColumn.h"
#include "core/Columns/LayoutArrangements.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// Rounds position and size separately, halves away from zero, so the right edge is not rounded on
// its own. For x 10.5 and width 20.5 this gives 11 and 21, ending at 32, although the exact edge
// is 31. The exact comparisons below need the container to round in the same way.
QRect whole(const QRectF& rect) {
    return QRect(std::lround(rect.x()), std::lround(rect.y()), std::lround(rect.width()),
                 std::lround(rect.height()));
}

// The settings and contents are declared before the window and controller that use them, so they
// live longer.
struct Fixture {
    SettingsStore settings{SettingsDocument(), nullptr};
    test::PlaceholderContents contents;
    QList<std::pair<QString, QMap<QString, QString>>> usage;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Not owned here: the window is its parent and deletes it.
    ColumnsContainerView* container;
    std::unique_ptr<ColumnsController> controller;

    Fixture() {
        container = new ColumnsContainerView(services(), window.get());
        ColumnsController::Services hooks;
        controller = std::make_unique<ColumnsController>(settings, container, hooks);
        // Keeps the usage events with their fields, so tests can check what was reported and also
        // that nothing was.
        QObject::connect(controller.get(), &ColumnsController::usage,
                         [this](const QString& event, const QMap<QString, QString>& fields) {
                             usage.append({event, fields});
                         });
    }
    ~Fixture() {
        // The controller works on the container, which the window deletes, so it has to go first.
        controller.reset();
        window.reset(); // cards hand the views back before the contents go
    }

    // The content function captures this fixture, so the container must not outlive it. The clock
    // and the permission to animate are left unset; the slide test builds its own services with
    // both.
    ColumnsContainerView::Services services() {
        ColumnsContainerView::Services result;
        result.content = [this](const ColumnID& id) { return contents(id); };
        result.allColumns = [] { return ColumnID::builtIn; };
        result.layoutMode = [] { return LayoutMode::free; };
        return result;
    }

    // The window has no layout, so the container is sized by hand. The controller does not learn
    // of it that way and is told the same size separately, as the panel body's signal does in the
    // last test.
    void resize(int width, int height) {
        window->resize(width, height);
        container->setGeometry(0, 0, width, height);
        controller->setAvailable(QSizeF(width, height));
    }

    QStringList events() const {
        QStringList names;
        for (const auto& entry : usage)
            names.append(entry.first);
        return names;
    }
};

// Writes the setting only. Tests follow it with refresh() or a new size before they look at cards
// or the fit.
void setVisibleSetting(SettingsStore& settings, const QStringList& names) {
    settings.set(Setting::visibleColumns(), names);
}

} // namespace

class TestColumnsContainer : public QObject {
    Q_OBJECT

private slots:
    // A floating page card too low for its header shows the grip; built-in tools never do.
    void lowFloatingPageCardsShowAGrip_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("compact");
        // The limit lies between 75 and 76. At 76 the 36-point header still leaves 40 points for
        // the content, so the header stays. The other two rows are far lower but are no floating
        // pages, so they keep it as well.
        QTest::newRow("page below the limit") << u"page:p1"_s << true << 75 << true;
        QTest::newRow("page at the limit") << u"page:p1"_s << true << 76 << false;
        QTest::newRow("page in the panel") << u"page:p1"_s << false << 40 << false;
        QTest::newRow("built-in tool") << u"notes"_s << true << 40 << false;
    }
    void lowFloatingPageCardsShowAGrip() {
        QFETCH(QString, column);
        QFETCH(bool, floating);
        QFETCH(int, height);
        QFETCH(bool, compact);
        // Declared before the card so that it is destroyed after it: the card uses a view that
        // belongs to these contents.
        test::PlaceholderContents contents;
        ColumnCardView card(ColumnID(column), contents(ColumnID(column)), floating);
        card.resize(300, height);
        // A hidden widget gets its resize event only when it is shown, so the checks have to wait
        // for this.
        card.show();
        QCOMPARE(card.isCompact(), compact);
        QCOMPARE(card.header()->isHidden(), compact);
        // The grip may not exist at all on a card that has never been compact, hence the null
        // check before asking whether it is hidden.
        QCOMPARE(card.grip() && !card.grip()->isHidden(), compact);
        QCOMPARE(card.cornerRadius(), compact ? 6.0 : 12.0);
        const QRect content = card.content()->view()->geometry();
        // When compact, the content sits beside the 18-point grip at full height: a 300 by 75 card
        // gives it 282 by 75. Otherwise it sits below the header: at a height of 76 it gets 300 by
        // 40.
        QCOMPARE(content, compact ? QRect(18, 0, 282, height) : QRect(0, 36, 300, std::max(height - 36, 0)));
        if (compact)
            QCOMPARE(card.grip()->geometry(), QRect(0, 0, 18, height));
    }

    void cardFramesFollowTheTree();
    void heldViewsWaitForTheBuildOrTheFirstShowing_data();
    void heldViewsWaitForTheBuildOrTheFirstShowing();
    void waitingRuleAtItsBoundary_data();
    void waitingRuleAtItsBoundary();
    void waitingAndOnlyToolNotes();
    void turningEverythingOffStripsFloatingEntries();
    void storedArrangementsArePrunedBeforeWriting();
    void handleDragResizesAndDoubleClickEvensOut();
    void cardHeadersReachTheContainer();
    void stalledSlideEndsAfterItsGrace();
    void screenshotOfFourPlaceholderCards();
};

// Works on the container directly, without the controller, so the tree and the sizes are exactly
// those given here.
void TestColumnsContainer::cardFramesFollowTheTree() {
    Fixture f;
    f.container->resize(900, 500);
    LayoutTree tree = LayoutTree::row({ColumnID::files, ColumnID::notes, ColumnID::clipboard});
    // Puts calendar under notes, so the tree has a split in each direction and yields handles of
    // both kinds.
    tree.insert(ColumnID::calendar, LayoutPlacement::belowOf(ColumnID::notes));
    const LayoutSizes sizes{160, 120, 8};
    f.container->show(tree, sizes);

    const QHash<ColumnID, QRectF> frames = tree.frames(QRectF(0, 0, 900, 500), sizes);
    QCOMPARE(f.container->cards().size(), 4);
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        ColumnCardView* card = f.container->cards().value(it.key());
        QVERIFY(card);
        // Every frame is looked up by its column, so a card in another column's place fails even
        // if the set of rectangles is right.
        QCOMPARE(card->geometry(), whole(it.value()));
        QVERIFY(!card->isHidden());
        QCOMPARE(card->objectName(), u"column."_s + it.key().rawValue);
    }
    // The grab area is 3 points wider than the handle on both sides, across the gap only: a handle
    // 8 wide becomes 14 wide and keeps its height.
    const QList<QRect> handles = [&] {
        QList<QRect> rects;
        for (const LayoutHandle& handle : tree.handles(QRectF(0, 0, 900, 500), sizes))
            rects.append(handle.axis == LayoutAxis::row ? whole(handle.rect).adjusted(-3, 0, 3, 0)
                                                        : whole(handle.rect).adjusted(0, -3, 0, 3));
        return rects;
    }();
    // Has to come before the loop: a mismatch returns here, so at(i) cannot run past the end. The
    // views must also come in the tree's order.
    QCOMPARE(f.container->handleViews().size(), handles.size());
    for (qsizetype i = 0; i < handles.size(); ++i)
        QCOMPARE(f.container->handleViews().at(i)->geometry(), handles.at(i));

    // A new size places the same cards anew; showing the same tree again makes no new card.
    ColumnCardView* files = f.container->cards().value(ColumnID::files);
    f.container->resize(700, 400);
    f.container->show(tree, sizes);
    // Compares pointers: a resize must move the existing card, not replace it.
    QCOMPARE(f.container->cards().value(ColumnID::files), files);
    QCOMPARE(files->geometry(), whole(tree.frames(QRectF(0, 0, 700, 400), sizes).value(ColumnID::files)));

    // A column that leaves is parked and its card comes back when it returns.
    LayoutTree three = tree;
    three.remove(ColumnID::files);
    f.container->show(three, sizes);
    QVERIFY(!f.container->cards().contains(ColumnID::files));
    // The card is out of cards() but the object still exists, which is why this pointer may be
    // followed and must turn up again below.
    QVERIFY(files->isHidden());
    f.container->show(tree, sizes);
    QCOMPARE(f.container->cards().value(ColumnID::files), files);
}

// Two ways out of the held state, which have to end with the same cards: an explicit build and the
// window's first showing.
void TestColumnsContainer::heldViewsWaitForTheBuildOrTheFirstShowing_data() {
    QTest::addColumn<bool>("byShowing");
    QTest::newRow("prewarm builds") << false;
    QTest::newRow("first showing builds") << true;
}

void TestColumnsContainer::heldViewsWaitForTheBuildOrTheFirstShowing() {
    QFETCH(bool, byShowing);
    Fixture f;
    // Must come before the first refresh(), or the cards would be built right away and nothing
    // would be left to hold.
    f.container->holdUntilNeeded();
    f.resize(900, 500);
    setVisibleSetting(f.settings, {u"files"_s, u"notes"_s});
    f.controller->refresh();
    // A second, different set while still holding. It has to replace the first one, not queue up
    // behind it.
    setVisibleSetting(f.settings, {u"files"_s, u"notes"_s, u"clipboard"_s});
    f.controller->refresh();
    // Holding means that not even the contents are asked for, so the cost of making them is put
    // off too.
    QVERIFY(f.contents.made.isEmpty());
    QVERIFY(f.container->cards().isEmpty());

    if (byShowing)
        f.window->show();
    else
        f.container->buildHeld();
    QVERIFY(!f.container->holding());
    // The last tree kept is the one built.
    const QList<ColumnID> cards = f.container->cards().keys();
    // Compared as sets, because the order of the keys is not what is tested.
    QCOMPARE(QSet<ColumnID>(cards.begin(), cards.end()),
             (QSet<ColumnID>{ColumnID::files, ColumnID::notes, ColumnID::clipboard}));
    // Three, not five: had the first tree been built as well, files and notes would have been
    // counted twice.
    QCOMPARE(f.contents.made.size(), 3);
    QCOMPARE(f.container->cards().value(ColumnID::notes)->geometry(),
             whole(f.controller->tree()
                       .frames(QRectF(0, 0, 900, 500), f.container->sizes())
                       .value(ColumnID::notes)));
}

void TestColumnsContainer::waitingRuleAtItsBoundary_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("waiting");
    // Four columns of at least 160 with 8 between them need 664 points.
    QTest::newRow("half a point short still fits") << 663.5 << QStringList{};
    QTest::newRow("0.6 short: the last waits") << 663.4 << QStringList{u"calendar"_s};
    // Two columns need 2 * 160 + 8 = 328 and three need 496, so 400 holds two. The columns at the
    // end of the order wait first.
    QTest::newRow("room for two") << 400.0 << QStringList{u"clipboard"_s, u"calendar"_s};
    // Not even one column of 160 fits in 100, but the first is shown anyway, so the panel is never
    // empty.
    QTest::newRow("too narrow for one: the first stays")
        << 100.0 << QStringList{u"notes"_s, u"clipboard"_s, u"calendar"_s};
    QTest::newRow("no size yet: nothing waits") << 0.0 << QStringList{};
}

void TestColumnsContainer::waitingRuleAtItsBoundary() {
    QFETCH(double, width);
    QFETCH(QStringList, waiting);
    Fixture f;
    // The zero row gets a height of 0 too, so the whole size is empty, as it is before the first
    // layout. No visible setting is written, so the default four columns apply.
    f.controller->setAvailable(QSizeF(width, width > 0 ? 400 : 0));
    f.controller->refresh();
    QStringList names;
    for (const ColumnID& id : f.controller->fit().waiting)
        names.append(id.rawValue);
    QCOMPARE(names, waiting);
    // Shown and waiting together must make up all four, so no column gets lost between the two
    // lists.
    QCOMPARE(f.controller->fit().shown.size() + waiting.size(), 4);
}

void TestColumnsContainer::waitingAndOnlyToolNotes() {
    Fixture f;
    setVisibleSetting(f.settings, {u"files"_s, u"notes"_s});
    f.controller->setAvailable(QSizeF(400, 400)); // room for two
    f.controller->refresh();
    QVERIFY(f.controller->fit().waiting.isEmpty());

    // Turning on a third with no room turns it on, lets it wait and says so.
    f.controller->sidebarClicked(ColumnID::clipboard);
    QCOMPARE(f.controller->fit().waiting, QList<ColumnID>{ColumnID::clipboard});
    QCOMPARE(f.controller->noteText(), u"No room for Clipboard. Close another tool to make room."_s);
    QCOMPARE(f.controller->noteColumn(), ColumnID::clipboard);
    QCOMPARE(f.events(), QStringList{u"columns.changed"_s});
    QCOMPARE(f.usage.last().second.value(u"visible"_s), u"files,notes,clipboard"_s);

    // Its icon again: the waiting note (not shown without a window, so a further click repeats it).
    f.controller->sidebarClicked(ColumnID::clipboard);
    QCOMPARE(
        f.controller->noteText(),
        u"Clipboard is waiting: there is no room for it on this screen. Close another tool to make room, "
        "or click again to turn Clipboard off."_s);
    QCOMPARE(f.controller->noteColumn(), ColumnID::clipboard);
    // The second click explained the state and did not turn the column off.
    QCOMPARE(f.controller->visible().size(), 3);

    // The only tool stays, from the sidebar and from its header.
    setVisibleSetting(f.settings, {u"notes"_s});
    f.controller->refresh();
    // Would leave no tool at all, so the click is refused and the setting stays. This note belongs
    // to no column, unlike the waiting note above.
    f.controller->sidebarClicked(ColumnID::notes);
    QCOMPARE(f.controller->noteText(), u"Notes is the only tool. Turn on another one first."_s);
    QCOMPARE(f.controller->noteColumn(), std::nullopt);
    QCOMPARE(f.controller->visible(), QList<ColumnID>{ColumnID::notes});
    // The same refusal reached from the card's header, which has its own wording.
    f.controller->closeColumnClicked(ColumnID::notes, f.container);
    QCOMPARE(f.controller->noteText(), u"This is the only tool, so it stays. Turn on another tool first."_s);
    QCOMPARE(f.controller->visible(), QList<ColumnID>{ColumnID::notes});
}

void TestColumnsContainer::turningEverythingOffStripsFloatingEntries() {
    Fixture f;
    FloatingColumn notes{ColumnID::notes, QRectF(100, 100, 300, 400), std::nullopt};
    FloatingColumn calendar{ColumnID::calendar, QRectF(500, 100, 300, 400), std::nullopt};
    f.settings.set(Setting::floatingColumns(), QList<FloatingColumn>{notes, calendar});
    // Makes sure that the store took both entries. Otherwise the empty list checked below could
    // come from a refused write.
    QCOMPARE(f.settings.value(Setting::floatingColumns()).size(), 2);

    f.controller->setVisible({});
    QVERIFY(f.settings.value(Setting::floatingColumns()).isEmpty());
    QVERIFY(f.usage.isEmpty()); // nothing turned on: no change recorded

    f.settings.set(Setting::floatingColumns(), QList<FloatingColumn>{notes, calendar});
    // Calendar stays in the visible set and keeps its floating entry with its frame. Notes is not
    // in the set, so its entry goes.
    f.controller->setVisible({ColumnID::files, ColumnID::calendar});
    QCOMPARE(f.settings.value(Setting::floatingColumns()), QList<FloatingColumn>{calendar});
}

void TestColumnsContainer::storedArrangementsArePrunedBeforeWriting() {
    Fixture f;
    // A full store of sets that name columns no longer there: written as is, it would exceed the
    // reader's limit and be refused.
    LayoutArrangements full;
    for (int i = 0; i < LayoutArrangements::maximumEntries; ++i) {
        // The number makes each set different, so the entries do not overwrite one another and the
        // store really fills up.
        const QList<ColumnID> gone{ColumnID(u"page:gone%1"_s.arg(i)), ColumnID::files};
        full.setTree(gone, LayoutTree::row(gone));
    }
    f.settings.set(Setting::layoutArrangements(), full);
    // Exactly the maximum is still accepted, which makes the next entry the one that would go over
    // the limit.
    QCOMPARE(f.settings.value(Setting::layoutArrangements()).trees.size(),
             LayoutArrangements::maximumEntries);

    const LayoutTree tree = LayoutTree::row({ColumnID::notes, ColumnID::files});
    QVERIFY(f.controller->store(tree));
    const LayoutArrangements stored = f.settings.value(Setting::layoutArrangements());
    // The entries with columns that are gone were all dropped before the write, which leaves just
    // the new tree.
    QCOMPARE(stored.trees.size(), 1);
    // Looked up as files, notes while the tree was made as notes, files: an arrangement is found
    // by its set of columns, whatever their order.
    QCOMPARE(stored.tree({ColumnID::files, ColumnID::notes}), tree);
}

void TestColumnsContainer::handleDragResizesAndDoubleClickEvensOut() {
    Fixture f;
    setVisibleSetting(f.settings, {u"files"_s, u"notes"_s});
    // Rises by one when a drag begins and falls by one when it ends, so anything but 0 after the
    // release means an unmatched signal.
    int holds = 0;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // 808 is 400 + 8 + 400, so both columns start out equal and no rounding enters the widths
    // checked below.
    f.resize(808, 400);
    QCOMPARE(f.container->handleViews().size(), 1);
    LayoutHandleView* handle = f.container->findChild<LayoutHandleView*>(u"layout.handle"_s);
    QVERIFY(handle);
    ColumnCardView* files = f.container->cards().value(ColumnID::files);
    ColumnCardView* notes = f.container->cards().value(ColumnID::notes);
    QCOMPARE(files->width(), 400);
    QCOMPARE(notes->width(), 400);
    QObject::connect(f.controller.get(), &ColumnsController::handleDraggingChanged,
                     [&](bool on) { holds += on ? 1 : -1; });

    const QPoint centre(handle->width() / 2, handle->height() / 2); // the middle of the gap
    QTest::mousePress(handle, Qt::LeftButton, {}, centre);
    QCOMPARE(holds, 1);
    // Sixty points to the right go from one neighbour to the other: 400 + 60 = 460 and 400 - 60 =
    // 340. The gap of 8 and the total stay as they were.
    QTest::mouseMove(handle, centre + QPoint(60, 0));
    QCOMPARE(files->width(), 460);
    QCOMPARE(notes->width(), 340);
    QCOMPARE(files->width() + notes->width() + 8, 808);
    QVERIFY(!f.events().contains(u"layout.resized"_s)); // stored only at the mouse-up
    // Positions are relative to the handle, which sits in the gap, and the gap has moved by 60.
    // Its own middle is therefore where the pointer already is, and the release adds no further
    // travel.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(handle->width() / 2, handle->height() / 2));
    QCOMPARE(holds, 0);
    QCOMPARE(f.events().count(u"layout.resized"_s), 1);
    QCOMPARE(files->width(), 460);
    const std::optional<LayoutTree> stored =
        f.settings.value(Setting::layoutArrangements()).tree({ColumnID::files, ColumnID::notes});
    // Has to hold before the optional is dereferenced in the next check.
    QVERIFY(stored);
    QCOMPARE(*stored, f.controller->tree());

    // A double click evens the two out again and stores that.
    handle = f.container->findChild<LayoutHandleView*>(u"layout.handle"_s);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->rect().center());
    // Puts the cards at their final frames, so the widths can be checked without waiting for a
    // slide.
    f.container->finishSlide();
    QCOMPARE(files->width(), 400);
    QCOMPARE(notes->width(), 400);
    QCOMPARE(*f.settings.value(Setting::layoutArrangements()).tree({ColumnID::files, ColumnID::notes}),
             f.controller->tree());
}

// Close, the window button (or the Float item) and a press on the header leave the container with
// the card they came from.
void TestColumnsContainer::cardHeadersReachTheContainer() {
    Fixture f;
    setVisibleSetting(f.settings, {u"files"_s, u"notes"_s});
    f.resize(808, 400);
    ColumnCardView* notes = f.container->cards().value(ColumnID::notes);
    QVERIFY(notes);
    QSignalSpy closes(f.container, &ColumnsContainerView::cardCloseRequested);
    QSignalSpy windowButtons(f.container, &ColumnsContainerView::cardWindowButtonClicked);
    QSignalSpy drags(f.container, &ColumnsContainerView::cardDragStarted);

    notes->header()->closeButton()->click();
    QCOMPARE(closes.size(), 1);
    QCOMPARE(closes.at(0).at(0).value<ColumnID>(), ColumnID::notes);
    // The button travels with the signal, so the receiver knows which widget the request came
    // from.
    QCOMPARE(closes.at(0).at(1).value<QWidget*>(), notes->header()->closeButton());

    notes->header()->windowButton()->click();
    const std::unique_ptr<QMenu> menu = notes->contextMenu();
    // Float is expected as the last entry. The text check guards the trigger that follows against
    // a changed menu order.
    QAction* floatItem = menu->actions().constLast();
    QCOMPARE(floatItem->text(), u"Float"_s);
    floatItem->trigger();
    // One from the button and one from the menu item: both ways end in the same signal with the
    // same card.
    QCOMPARE(windowButtons.size(), 2);
    for (const QList<QVariant>& arguments : std::as_const(windowButtons))
        QCOMPARE(arguments.at(0).value<ColumnCardView*>(), notes);

    // A point near the corner of the header itself. The press alone has to report the drag,
    // without any movement.
    QTest::mousePress(notes->header(), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(drags.size(), 1);
    QCOMPARE(drags.at(0).at(0).value<ColumnCardView*>(), notes);
}

// The animation never runs here (no event loop): the clock alone ends the slide.
void TestColumnsContainer::stalledSlideEndsAfterItsGrace() {
    // The contents and the clock are declared before the window, so they are still there when it
    // deletes the container.
    test::PlaceholderContents contents;
    ManualClock clock;
    ColumnsContainerView::Services services;
    services.content = [&contents](const ColumnID& id) { return contents(id); };
    services.allColumns = [] { return ColumnID::builtIn; };
    services.mayAnimate = [] { return true; };
    services.clock = &clock;
    QWidget window;
    auto* container = new ColumnsContainerView(services, &window);
    window.resize(900, 500);
    container->setGeometry(0, 0, 900, 500);
    window.show();
    const LayoutSizes sizes{160, 120, 8};
    const LayoutTree tree = LayoutTree::row({ColumnID::files, ColumnID::notes});
    container->show(tree, sizes);
    QVERIFY(!container->isSliding());

    LayoutTree swapped = tree;
    swapped.swap(ColumnID::files, ColumnID::notes);
    // Asks for a slide at the next change. The first show() above did not slide, even though
    // animation is allowed.
    container->animatesNextChange = true;
    container->apply(swapped);
    QVERIFY(container->isSliding());
    const double deadline = ColumnsContainerView::slideDuration + ColumnsContainerView::slideGrace;
    // Just before the deadline the slide must still run. Only the last hundredth ends it, which
    // fixes the grace period from both sides.
    clock.advance(deadline - 0.01);
    QVERIFY(container->isSliding());
    clock.advance(0.01);
    QVERIFY(!container->isSliding());
    // A slide that is cut short must still leave the cards at their final places, not somewhere on
    // the way.
    QCOMPARE(container->cards().value(ColumnID::files)->geometry(),
             whole(swapped.frames(QRectF(0, 0, 900, 500), sizes).value(ColumnID::files)));
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestColumnsContainer::screenshotOfFourPlaceholderCards() {
    SettingsStore settings{SettingsDocument(), nullptr};
    test::PlaceholderContents contents;
    ColumnsContainerView::Services services;
    services.content = [&contents](const ColumnID& id) { return contents(id); };
    services.allColumns = [] { return ColumnID::builtIn; };
    {
        PanelBodyView body(settings, services);
        ColumnsController controller(settings, body.columns(), {});
        // Connected before the body gets its size, so the controller hears of it and can fit the
        // columns. This is the link that the fixture replaces by calling setAvailable() itself.
        QObject::connect(&body, &PanelBodyView::columnsResized, &controller,
                         &ColumnsController::setAvailable);
        body.resize(1180, 520);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        QCOMPARE(body.columns()->cards().size(), 4);
        // 52 points are kept free on the left and 8 on the other three sides, which leaves 1120 by
        // 504. Four columns need 664, so none has to wait.
        QCOMPARE(body.columns()->geometry(), QRect(52, 8, 1180 - 52 - 8, 520 - 16));
        for (ColumnCardView* card : body.columns()->cards()) {
            QVERIFY(card->isVisible());
            QVERIFY(card->findChild<PlaceholderView*>(u"placeholder"_s));
        }
        const QString path = test::artifactsPath(u"panel-body.png"_s);
        // Checks only that the picture could be saved; its looks are not compared with anything.
        QVERIFY(body.grab().save(path));
    }
}

BRINDLET_TEST(TestColumnsContainer)
#include "tst_ColumnsContainer.moc"
