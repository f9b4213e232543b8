#include "TestRegistry.h"
#include "app/Columns/ColumnContent.h"
#include "app/Columns/Header/ColumnHeaderView.h"
#include "app/Columns/Header/HeaderButtonView.h"
#include "app/Columns/Header/HeaderTabStrip.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Look/Theme.h"
#include "core/Columns/TabOrder.h"
#include "core/Timers/ManualClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace brindlet;
using Tabs = HeaderArrangement::Tabs;

namespace {

// A column that records what the header asks of it.
class FakeContent final : public ColumnContent {
public:
    FakeContent() : m_view(new QWidget) {}
    // The view has no parent when it is made and is deleted here, so whoever shows it must not
    // delete it as well.
    ~FakeContent() override { delete m_view; }

    // What the header reads, handed out unchanged by the getters below. Writing one of these does
    // not reach the header by itself: a test must call updateFrom() or headerChanged() afterwards.
    QList<HeaderTab> tabList;
    std::optional<QString> selected;
    QList<HeaderButton> buttonList;
    std::optional<int> firstMovable;
    std::optional<NewTabTitles> addTitles;
    QStringList dropTypes;
    QString columnTitle = QStringLiteral("Files");

    // What the header asked for, in the order of the calls. Tests compare whole lists, so a
    // repeated or extra call fails them too.
    QStringList selections;
    QList<std::pair<QString, int>> moves;
    QStringList springOpened;
    QList<std::optional<QString>> drops;
    int dragEnds = 0;

    QWidget* view() override { return m_view; }
    QString title() const override { return columnTitle; }
    QList<HeaderTab> tabs() const override { return tabList; }
    std::optional<QString> selectedTab() const override { return selected; }
    QList<HeaderButton> buttons() const override { return buttonList; }
    void selectTab(const QString& id) override {
        selections.append(id);
        selected = id;
        // Announces the new selection as a real column would. The strip takes new data in the
        // middle of a click, so tests look their tab button up again afterwards.
        headerChanged();
    }
    std::unique_ptr<QMenu> menu(const QString&) override { return nullptr; }
    std::optional<int> firstMovableTab() const override { return firstMovable; }
    // Logs the request and then carries it out, so the header is refreshed with the new order and
    // a test can check both the call and the resulting strip.
    void moveTab(const QString& id, int index) override {
        moves.append({id, index});
        // An id that is not in the list gives the list's size here, not -1, so callers have to
        // pass the id of a present tab.
        const qsizetype from =
            std::distance(tabList.begin(), std::find_if(tabList.begin(), tabList.end(),
                                                        [&](const HeaderTab& t) { return t.id == id; }));
        // Without a first movable index the lower bound is 0, so no tab is pinned.
        tabList = TabOrder::moved(tabList, from, index, firstMovable.value_or(0));
        headerChanged();
    }
    std::optional<NewTabTitles> newTabTitles() const override { return addTitles; }
    void newTab(QWidget*) override {}
    QStringList tabDropTypes() const override { return dropTypes; }
    // Refuses tab "c" and nothing else. An empty optional compares unequal to "c", so a drop
    // beside the tabs is offered as a copy as well.
    Qt::DropAction tabDropOperation(const DraggingInfo&, const std::optional<QString>& tab) override {
        return tab == QStringLiteral("c") ? Qt::IgnoreAction : Qt::CopyAction;
    }
    // Takes whatever arrives and leaves the tabs alone, so a refused drop in a test cannot come
    // from here.
    bool dropOnTab(const DraggingInfo&, const std::optional<QString>& tab) override {
        drops.append(tab);
        return true;
    }
    void springOpenTab(const QString& id, const DraggingInfo&) override { springOpened.append(id); }
    void tabDragEnded(const DraggingInfo&) override { ++dragEnds; }
    QWidget* preferredFocusWidget() const override { return nullptr; }

private:
    QWidget* m_view;
};

// The tooltip is derived from the title: "A" gives "A tooltip". The tab comparison further down
// relies on that to build a tab that differs in its tooltip alone.
HeaderTab tab(const QString& id, const QString& title) {
    return {id, title, QStringLiteral("folder"), title + QStringLiteral(" tooltip")};
}

// The id doubles as title and tooltip, which is why the overflow menu lists these buttons as "x"
// and "y". An empty run function is allowed for buttons that are not clicked.
HeaderButton symbolButton(const QString& id, std::function<void(QWidget*)> run = {}) {
    HeaderButton b;
    b.id = id;
    b.symbol = QStringLiteral("magnifyingglass");
    b.title = id;
    b.tooltip = id;
    b.kind = HeaderButton::Action{std::move(run)};
    return b;
}

// Sends one left-button event at half the widget's height. x is in the widget's own coordinates
// and may lie outside it, as -400 does for a far drag to the left. The global point is worked out
// at each call, so it follows a widget that has moved since the press.
void send(QWidget* widget, QEvent::Type type, double x) {
    const QPointF local(x, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local);
    // The state after the event: on release the button is no longer held, while a press or move
    // reports it as down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Separators become "-", so one list comparison checks titles, order and grouping together.
QStringList menuTitles(QMenu& menu) {
    QStringList titles;
    for (QAction* action : menu.actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// A shown header, 600 wide, with three tabs: "a" is selected and pinned, "b" and "c" can move. The
// content is declared first and therefore outlives the header.
struct Fixture {
    std::shared_ptr<FakeContent> content = std::make_shared<FakeContent>();
    ColumnHeaderView header{QStringLiteral("Files"), false};
    ManualClock clock;

    Fixture() {
        content->tabList = {tab("a", "Home"), tab("b", "Documents"), tab("c", "Pictures")};
        content->selected = QStringLiteral("a");
        // Index 1 is the first place a tab may take, so Home at index 0 stays put and two tabs are
        // left to swap.
        content->firstMovable = 1;
        header.tabStrip()->setAnimated(false);
        header.tabStrip()->setClock(&clock);
        // The hook is stored inside the content itself. Capturing the shared pointer would make
        // the content own itself, and it would never be freed.
        std::weak_ptr<FakeContent> weak = content;
        content->headerNeedsUpdate = [this, weak] {
            if (auto c = weak.lock())
                header.updateFrom(c);
        };
        header.resize(600, 36);
        header.show();
        header.updateFrom(content);
    }

    // Finds a tab by its object name and gives null when there is none. Ask again after anything
    // that refreshes the header, because the strip may have made new buttons.
    QAbstractButton* tabButton(const QString& id) {
        return header.tabStrip()->findChild<QAbstractButton*>(QStringLiteral("tab.") + id);
    }
};

} // namespace

class TestColumnHeaderView : public QObject {
    Q_OBJECT

private slots:
    // Also pins down the answers a plain content gives about tabs: no drop types, no header menu
    // items, and drops ignored.
    void showsTitleWithoutTabs() {
        auto content = std::make_shared<PlaceholderContent>(QStringLiteral("Calendar"), new QWidget);
        ColumnHeaderView header(QStringLiteral("Calendar"), false);
        header.resize(300, 36);
        header.updateFrom(content);
        QVERIFY(header.arrangement()->showsTitle);
        QCOMPARE(header.titleLabel()->text(), QStringLiteral("Calendar"));
        // The header is never shown here, so isVisible() would be false for all its children.
        // isVisibleTo() asks whether the child would show if the header did.
        QVERIFY(!header.tabStrip()->isVisibleTo(&header));
        QVERIFY(header.closeButton()->isVisibleTo(&header));
        QVERIFY(!header.overflowButton()->isVisibleTo(&header));
        QCOMPARE(content->tabNames().group, QStringLiteral("Folders"));
        QCOMPARE(content->tabNames().choose, QStringLiteral("Choose a folder"));
        QVERIFY(content->tabDropTypes().isEmpty());
        QVERIFY(content->springLoadsTabs());
        QVERIFY(content->headerMenuItems(false).isEmpty());
        QCOMPARE(content->tabDropOperation({}, std::nullopt), Qt::IgnoreAction);
    }

    void collapsesAndListsWhatGaveWay() {
        Fixture f;
        f.content->buttonList = {symbolButton("x"), symbolButton("y")};
        f.content->addTitles = ColumnContent::NewTabTitles{"New Folder", "New Folder…"};
        f.header.updateFrom(f.content);
        QVERIFY(!f.header.arrangement()->showsTitle);
        QCOMPARE(f.header.arrangement()->tabs, Tabs::full);
        QVERIFY(f.header.tabStrip()->isVisibleTo(&f.header));
        QVERIFY(f.tabButton("a"));
        // At 600 points everything fits, so there is nothing to list, and the menu leaves out
        // Float and Close too.
        std::unique_ptr<QMenu> menu = f.header.overflowMenu(f.header.overflowButton());
        QVERIFY(menu->actions().isEmpty());

        QList<Tabs> forms;
        QList<qsizetype> visible;
        // Sweeps the width down in steps of 5 and notes a value only when it differs from the last
        // one. The lists therefore show the order in which things give way, and a form that came
        // back at a smaller width would appear twice and fail.
        for (int width = 600; width >= 20; width -= 5) {
            // The fixture has shown the header, so the resize event is delivered at once and the
            // arrangement read next belongs to this width.
            f.header.resize(width, 36);
            const HeaderArrangement a = *f.header.arrangement();
            if (forms.isEmpty() || forms.last() != a.tabs)
                forms.append(a.tabs);
            if (visible.isEmpty() || visible.last() != a.visibleButtons)
                visible.append(a.visibleButtons);
        }
        QCOMPARE(forms, (QList<Tabs>{Tabs::full, Tabs::selectedOnly, Tabs::hidden}));
        // The first button to go brings the overflow button, as wide as a button: the second goes too.
        QCOMPARE(visible, (QList<qsizetype>{2, 0}));

        // With no room left the menu holds everything: the buttons, the tabs with the new-tab
        // item, then the window items.
        f.header.resize(20, 36);
        menu = f.header.overflowMenu(f.header.overflowButton());
        QCOMPARE(menuTitles(*menu), (QStringList{"x", "y", "-", "Home", "Documents", "Pictures",
                                                 "New Folder…", "-", "Float", "Close"}));
        // Entries 0 to 2 are "x", "y" and the separator, so entry 3 is Home, the selected tab, and
        // carries the check mark.
        QVERIFY(menu->actions().at(3)->isChecked());
        QVERIFY(!f.header.buttonViews().at(0)->isVisibleTo(&f.header));
    }

    void overflowIsEmptyBeforeTheFirstLayout() {
        ColumnHeaderView header(QStringLiteral("Files"), true);
        QVERIFY(!header.arrangement());
        QVERIFY(header.overflowMenu(header.overflowButton())->actions().isEmpty());
        // The full menu needs no layout. With true as the second constructor argument it offers
        // "Dock in Panel", where the headers built with false offer "Float".
        QCOMPARE(menuTitles(*header.fullMenu(&header)), (QStringList{"Dock in Panel", "Close"}));
    }

    void buttonViewsAreReusedWhileTheirNumberStays() {
        Fixture f;
        int ran = 0;
        f.content->buttonList = {symbolButton("x"), symbolButton("y")};
        f.header.updateFrom(f.content);
        // Keeps the pointers themselves, so the comparisons below test for the same view objects
        // and not just for equal looks.
        const QList<HeaderButtonView*> first = f.header.buttonViews();
        QCOMPARE(first.at(0)->objectName(), QStringLiteral("header.button.x"));
        const int redraws = first.at(0)->redraws();
        // Same id, symbol and titles, but another action. The view must take over the new function
        // although nothing visible has changed.
        f.content->buttonList[0] = symbolButton("x", [&](QWidget*) { ++ran; });
        f.header.updateFrom(f.content);
        QCOMPARE(f.header.buttonViews(), first);
        QCOMPARE(first.at(0)->redraws(), redraws); // shows the same: not drawn again
        first.at(0)->click();
        QCOMPARE(ran, 1); // yet the newest action runs
        // Going from two buttons to three replaces the views, the first one included. The old
        // pointer is only compared from here on, not followed, since its view may be gone.
        f.content->buttonList.append(symbolButton("z"));
        f.header.updateFrom(f.content);
        QCOMPARE(f.header.buttonViews().size(), 3);
        QVERIFY(!f.header.buttonViews().contains(first.at(0)));
    }

    void headerButtonsShowTheSame() {
        HeaderButton a = symbolButton("x", [](QWidget*) {});
        HeaderButton b = symbolButton("x");
        // One button has an action and the other has none. Actions do not count as a visible
        // difference, and this lets a view skip the redraw.
        QVERIFY(a.showsTheSame(b));
        b.isOn = true;
        QVERIFY(!a.showsTheSame(b));
        a.pill = HeaderButton::Pill{"3", Qt::red, std::nullopt};
        // Starts again from an equal copy, which drops the isOn difference, so the dot's colour is
        // the only thing that can tell the two apart.
        b = a;
        b.pill->dot = Qt::blue;
        QVERIFY(!a.showsTheSame(b));
        QVERIFY(!(tab("a", "A") == HeaderTab{"a", "A", "folder", "other"}));
    }

    // Walks one fixture through a pinned tab, a click with a little travel, a real drag and a drag
    // that goes nowhere. The steps build on each other: the counts and the tab order carry over.
    void pinnedTabsAreClicksAndDraggedTabsMove() {
        Fixture f;
        QAbstractButton* home = f.tabButton("a");
        send(home, QEvent::MouseButtonPress, 10);
        send(home, QEvent::MouseMove, 12);
        send(home, QEvent::MouseButtonRelease, 12);
        QCOMPARE(f.content->selections, QStringList{"a"});
        QVERIFY(f.content->moves.isEmpty());

        // Three points of travel is still a click.
        QAbstractButton* pictures = f.tabButton("c");
        send(pictures, QEvent::MouseButtonPress, 10);
        send(pictures, QEvent::MouseMove, 13);
        send(pictures, QEvent::MouseButtonRelease, 13);
        QCOMPARE(f.content->selections, (QStringList{"a", "c"}));

        // Dragged far left, it lands at the first movable place.
        pictures = f.tabButton("c");
        send(pictures, QEvent::MouseButtonPress, 10);
        // From 10 to 14 is four points, one more than the click above, and enough to start a drag.
        send(pictures, QEvent::MouseMove, 14);
        QVERIFY(f.header.tabStrip()->drag());
        send(pictures, QEvent::MouseMove, -400);
        // The pointer is far left of the strip, yet the target stops at 1, because index 0 belongs
        // to the pinned tab.
        QCOMPARE(f.header.tabStrip()->drag()->target, 1);
        send(pictures, QEvent::MouseButtonRelease, -400);
        // Still the two earlier clicks: a release that ends a drag must not select the tab as
        // well.
        QCOMPARE(f.content->selections.size(), 2);
        QCOMPARE(f.content->moves, (QList<std::pair<QString, int>>{{"c", 1}}));
        // The order is now Home, Pictures, Documents. The move went to the content and came back
        // through headerChanged().
        QCOMPARE(f.header.tabStrip()->tabs().at(1).id, QStringLiteral("c"));
        QVERIFY(!f.header.tabStrip()->drag());

        // Released in its own slot: no move.
        QAbstractButton* documents = f.tabButton("b");
        send(documents, QEvent::MouseButtonPress, 10);
        // Six points is far enough to drag but not to leave the slot, so the list of moves keeps
        // its single entry.
        send(documents, QEvent::MouseMove, 16);
        send(documents, QEvent::MouseButtonRelease, 16);
        QCOMPARE(f.content->moves.size(), 1);
    }

    void onlyOneMovableTabOrOtherFormsCannotDrag() {
        Fixture f;
        // With three tabs and index 2 as the first movable place, only "c" could move, and it has
        // nowhere to go. Index 1 frees "b" as well and makes dragging possible.
        f.content->firstMovable = 2;
        f.header.updateFrom(f.content);
        QVERIFY(!f.header.tabStrip()->canDrag(f.tabButton("c")));
        f.content->firstMovable = 1;
        f.header.updateFrom(f.content);
        QVERIFY(f.header.tabStrip()->canDrag(f.tabButton("c")));
        // Two tabs are movable again, so the refusal here comes from the strip's form alone.
        f.header.tabStrip()->setMode(Tabs::symbols);
        QVERIFY(!f.header.tabStrip()->canDrag(f.tabButton("c")));
    }

    // The strip rebuilt from the header while a tab is dragged: the drag ends without a move, and
    // the new tabs work.
    void rebuiltDuringDragEndsTheDrag() {
        Fixture f;
        QAbstractButton* pictures = f.tabButton("c");
        send(pictures, QEvent::MouseButtonPress, 10);
        send(pictures, QEvent::MouseMove, 20);
        send(pictures, QEvent::MouseMove, -200);
        QCOMPARE(f.header.tabStrip()->drag()->target, 1);

        f.content->tabList = {tab("a", "Home"), tab("c", "Pictures")};
        f.content->headerChanged();
        QVERIFY(!f.header.tabStrip()->drag());
        QVERIFY(!f.header.tabStrip()->isSettling());
        // The rest of the gesture goes to the button from before the rebuild. The strip must
        // therefore keep that object alive for now, and these late events must neither move nor
        // select a tab.
        send(pictures, QEvent::MouseMove, -300);
        send(pictures, QEvent::MouseButtonRelease, -300);
        QVERIFY(f.content->moves.isEmpty());
        QVERIFY(f.content->selections.isEmpty());
        QCOMPARE(f.header.tabStrip()->buttons().size(), 2);

        // Only one movable tab now; with a third one a new drag works on the new buttons.
        f.content->tabList.append(tab("d", "Music"));
        f.content->headerChanged();
        QAbstractButton* music = f.tabButton("d");
        send(music, QEvent::MouseButtonPress, 10);
        // One large move both starts the drag and sets its target: "d" goes from index 2 to index
        // 1, the first place behind the pinned tab.
        send(music, QEvent::MouseMove, -300);
        send(music, QEvent::MouseButtonRelease, -300);
        QCOMPARE(f.content->moves, (QList<std::pair<QString, int>>{{"d", 1}}));
        // Deferred deletions otherwise wait for an event loop, which does not run here. Sending
        // them now destroys such objects while the fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void dropsAndSpringLoadedTabs() {
        Fixture f;
        f.content->dropTypes = {QStringLiteral("text/uri-list")};
        f.header.updateFrom(f.content);
        HeaderTabStrip* strip = f.header.tabStrip();
        QVERIFY(strip->acceptDrops());
        // The drag events keep only a pointer to this data, so it has to outlive all of them.
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), "file:///tmp/x\r\n");
        // Moves the drag to the middle of a tab and reports whether the strip accepted it. A drag
        // event starts out as not accepted, so true means that the strip agreed.
        auto over = [&](const QString& id) {
            const QPointF at = QRectF(f.tabButton(id)->geometry()).center();
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(strip, &move);
            return move.isAccepted();
        };
        // Qt passes moves and the drop to a widget that accepted the enter, so the enter has to
        // come first.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &enter);
        QVERIFY(enter.isAccepted());

        // The selected tab takes drops but never springs open.
        QVERIFY(over("a"));
        QCOMPARE(strip->dropIndex(), 0);
        // Well past the wait that opens tab "b" below, which ends within 0.95, so a spring that
        // was started by mistake would show.
        f.clock.advance(2);
        QVERIFY(f.content->springOpened.isEmpty());

        // A refused tab is not painted as the target.
        QVERIFY(!over("c"));
        // The content ignores drops on "c", so there is no drop target, but the spring wait runs
        // all the same: a tab can be opened without taking the drop.
        QVERIFY(!strip->dropIndex());
        QCOMPARE(strip->springTab(), QStringLiteral("c"));

        // Moving to another tab restarts the wait.
        f.clock.advance(0.5);
        QVERIFY(over("b"));
        QCOMPARE(strip->dropIndex(), 1);
        // This is 1.35 after the drag reached "c" but only 0.85 after it reached "b". Had the wait
        // not restarted, a tab would have opened by now. The strip is blinking as a warning, and
        // the next 0.1 opens the tab.
        f.clock.advance(0.85);
        QVERIFY(strip->blink().isOn);
        QVERIFY(f.content->springOpened.isEmpty());
        f.clock.advance(0.1);
        QCOMPARE(f.content->springOpened, QStringList{"b"});

        const QPointF at = QRectF(f.tabButton("b")->geometry()).center();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(f.content->drops, (QList<std::optional<QString>>{QStringLiteral("b")}));
        // A finished drop also ends the drag: the content is told once, both markers are cleared
        // and no timer stays behind.
        QCOMPARE(f.content->dragEnds, 1);
        QVERIFY(!strip->dropIndex());
        QVERIFY(!strip->springTab());
        QCOMPARE(f.clock.pendingTimers(), 0);
    }

    void headerDropWithoutContentFails() {
        ColumnHeaderView header(QStringLiteral("Files"), false);
        header.resize(300, 36);
        {
            auto content = std::make_shared<FakeContent>();
            content->dropTypes = {QStringLiteral("text/plain")};
            header.updateFrom(content);
        }
        QMimeData data;
        data.setText(QStringLiteral("x"));
        QDropEvent drop(QPointF(200, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&header, &drop);
        QVERIFY(!drop.isAccepted());
    }

    // A new text size draws the tab titles at it, as it draws every other text.
    void tabTitlesFollowTheTextSize() {
        // The text scale is shared by the whole program. The guard resets it even when a failed
        // check returns early, so later tests start from 1.0.
        const auto standard = qScopeGuard([] { Theme::setTextScale(1.0); });
        Fixture f;
        // The columns the chosen tab's title inks.
        const auto inkWidth = [&f] {
            const QImage image = f.tabButton(QStringLiteral("a"))->grab().toImage();
            int columns = 0;
            for (int x = 0; x < image.width(); ++x) {
                bool ink = false;
                for (int y = 0; y < image.height() && !ink; ++y)
                    ink = image.pixelColor(x, y).lightness() < 100 && image.pixelColor(x, y).alpha() > 200;
                columns += ink ? 1 : 0;
            }
            return columns;
        };
        const int before = inkWidth();
        // With no ink at all the comparison below would be 0 >= 0 and pass, so an empty picture
        // has to fail here.
        QVERIFY(before > 0);
        Theme::setTextScale(1.3);
        Theme::rescaleText(1.0, 1.3);
        // Asks for a factor of 1.2 where the scale is 1.3, which leaves room for pixel rounding:
        // 40 columns must become at least 48, though exact scaling would give 52.
        QVERIFY2(inkWidth() >= before * 1.2,
                 qPrintable(QStringLiteral("%1 then %2").arg(before).arg(inkWidth())));
    }

    // Checks only that the picture can be written. How the header looks is left to whoever opens
    // the file.
    void screenshot() {
        Fixture f;
        f.content->addTitles = ColumnContent::NewTabTitles{"New Folder", "New Folder…"};
        HeaderButton pill = symbolButton("count");
        pill.pill = HeaderButton::Pill{"12", QColor(0, 122, 255), QColor(255, 59, 48)};
        f.content->buttonList = {symbolButton("search"), pill};
        f.header.updateFrom(f.content);
        f.header.setAutoFillBackground(true);
        f.header.resize(560, 36);
        f.header.show();
        const QImage image = f.header.grab().toImage();
        QVERIFY(image.save(brindlet::test::artifactsPath(QStringLiteral("header.png"))));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included below, after
// the class is complete.
BRINDLET_TEST(TestColumnHeaderView)
#include "tst_ColumnHeaderView.moc"
