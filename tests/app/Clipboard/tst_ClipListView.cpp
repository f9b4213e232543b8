/*
 * Exercises the clipboard list inside a shown column: which rows exist and get redrawn, how a
 * press becomes a click, a reorder or a drag out, and how deletions are undone. Pointer tests call
 * press, pointerMoved and pointerReleased on the list directly, in that order, with points in the
 * list's content. Rows are 52 high, so y = 20 is in the first and y = 60 in the second. Results
 * are compared on both sides, in the clips the list shows and in the service's history, since the
 * two may differ while a row is held or landing.
 */
#include "TestRegistry.h"

#include "ClipFixture.h"
#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipRowView.h"
#include "app/Clipboard/ClipTableRowView.h"
#include "app/Clipboard/ClipTableView.h"
#include "app/Clipboard/ClipboardColumnView.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Theme.h"
#include "app/Menu/MainMenu.h"
#include "core/Settings/Setting.h"
#include "platform/Headless/Headless.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTimeZone>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

QStringList ids(const QList<Clip>& clips) {
    QStringList ids;
    for (const Clip& clip : clips)
        ids.append(clip.id);
    return ids;
}

// Three favourites a (top), b, c in a shown column.
struct Favourites : ClipFixture {
    Favourites() {
        QList<Clip> clips;
        // A second apart, so no order rests on a tie: a was favourited first, c copied first.
        int secondsAgo = 3;
        for (const QString& id : {u"c"_s, u"b"_s, u"a"_s}) {
            Clip clip = makeClip(id, u"clip "_s + id, ClipKind::text, secondsAgo);
            // Works out to c, b and a being favourited 3, 4 and 5 seconds ago but used 3, 2 and 1
            // seconds ago. Oldest favourite first and latest used first therefore both give a, b,
            // c.
            clip.favorited = clip.used.addSecs(2 * secondsAgo - 6);
            --secondsAgo;
            clips.append(clip);
        }
        settings.set(Setting::clipboardHideClips(), false);
        settings.set(Setting::clipboardSelectedTab(), u"favorites"_s);
        add(clips);
        ClipboardColumnView* view = controller->columnView();
        view->resize(300, 400);
        view->show();
        // The tests use positions and the viewport's height, which hold only once the window has
        // been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    ClipListView* list() const { return controller->columnView()->listView(); }
    QStringList favourites() const { return ids(service->history().favorites()); }
};

} // namespace

class TestClipListView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Headless::setOn(true); }

    // The ages move on in place while the column shows, on the turn of each minute; a hidden column
    // schedules nothing, and shows the right age at once when it comes back.
    void agesStayCurrentWhileShown() {
        ClipFixture f;
        const QDateTime copied(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
        // Half a second before the copy, so that no check falls exactly on a minute. After 60
        // seconds the age is 59.5 s, still "Just now"; one second later it is 60.5 s and reads "1
        // min ago".
        f.clock.setWallTime(copied.addMSecs(-500));
        Clip clip = makeClip(u"a"_s, u"fresh"_s);
        // makeClip stamps the real time, which has nothing to do with the manual clock, so both
        // times are replaced.
        clip.created = clip.used = copied;
        f.settings.set(Setting::clipboardHideClips(), false);
        f.add({clip});
        ClipboardColumnView* view = f.controller->columnView();
        view->resize(300, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        ClipRowView* row = f.controller->columnView()->listView()->visibleRows().value(0)->row();
        QCOMPARE(row->detailLabel()->text(), u"Just now"_s);
        // The hover is a marker: it would be lost if the row were set up again instead of only
        // having its label changed.
        row->setHovered(true);
        const int reloads = f.controller->columnView()->listView()->reloads();

        f.clock.advance(60);
        QCOMPARE(row->detailLabel()->text(), u"Just now"_s);
        f.clock.advance(1);
        QCOMPARE(row->detailLabel()->text(), u"1 min ago"_s);
        QVERIFY(row->isHovered());
        QCOMPARE(f.controller->columnView()->listView()->reloads(), reloads);

        const int shown = f.clock.pendingTimers();
        view->hide();
        // Exactly one timer goes with the column, the one that moves the ages on.
        QCOMPARE(f.clock.pendingTimers(), shown - 1);
        f.clock.advance(240);
        QCOMPARE(row->detailLabel()->text(), u"1 min ago"_s);
        view->show();
        // 60 + 1 + 240 seconds less the first half make 300.5 s. The label is right as soon as
        // show() returns, without waiting for the next minute.
        QCOMPARE(row->detailLabel()->text(), u"5 min ago"_s);
    }

    void onlyRowsInSightAreMadeAndAShowChangingNothingKeepsThem() {
        Favourites f;
        QList<Clip> many;
        for (int i = 0; i < 200; ++i)
            many.append(makeClip(u"m%1"_s.arg(i), u"text %1"_s.arg(i), ClipKind::text, 1000 - i));
        f.add(many);
        f.settings.set(Setting::clipboardSelectedTab(), u"history"_s);
        f.controller->refresh();
        QCOMPARE(f.list()->clips().size(), 203);
        // 400 / 52 gives 7 whole rows, and two more allow for a row cut off at each end; the other
        // clips of the 203 get no row view.
        QVERIFY(f.list()->visibleRows().size() <= 400 / 52 + 2);
        const int reloads = f.list()->reloads();
        f.controller->refresh();
        QCOMPARE(f.list()->reloads(), reloads);
        // A hundred rows of 52 are scrolled away, which puts the clip at index 100 on top.
        f.list()->setScrollOffset(52 * 100);
        QCOMPARE(f.list()->visibleRows().first()->row()->clipID(), f.list()->clips().at(100).id);
    }

    // A letter typed into the search that drops only clips below what is in sight leaves every row
    // in sight as it was, undrawn; one that drops a clip in sight configures again only the rows
    // from there down; and so when the search is cleared.
    void aNarrowingSearchDrawsOnlyTheRowsThatChanged_data() {
        // The clip the search leaves out, and how many rows at the top stay (-1: all in sight).
        QTest::addColumn<int>("dropped");
        QTest::addColumn<int>("unchangedRows");
        QTest::newRow("below the rows in sight") << 150 << -1;
        QTest::newRow("the third row") << 2 << 2;
        QTest::newRow("the top row") << 0 << 0;
    }
    void aNarrowingSearchDrawsOnlyTheRowsThatChanged() {
        QFETCH(int, dropped);
        QFETCH(int, unchangedRows);
        ClipFixture f;
        f.settings.set(Setting::clipboardHideClips(), false);
        // The last added shows on top. Every clip holds "words" but the dropped one, which holds
        // only "word" and so the search "words" leaves out.
        QList<Clip> clips;
        // Row n from the top holds clip m(199 - n), so dropping row 2 gives m197 the odd text. The
        // used times run the other way, m199 being the oldest, so the order here comes from adding
        // and not from age.
        for (int i = 0; i < 200; ++i)
            clips.append(makeClip(u"m%1"_s.arg(i), (i == 199 - dropped ? u"word %1"_s : u"words %1"_s).arg(i),
                                  ClipKind::text, 1000 + i));
        f.add(clips);
        ClipboardColumnView* view = f.controller->columnView();
        view->resize(300, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        ClipListView* list = view->listView();
        QCOMPARE(list->clips().size(), 200);
        QCOMPARE(list->clips().at(dropped).id, u"m%1"_s.arg(199 - dropped));
        // Kept to compare pointers later: an unchanged row must be the same view, not merely an
        // equal one.
        const QList<ClipTableRowView*> rows = list->visibleRows();
        const int inSight = int(rows.size());
        // Makes sure the cases mean what they say: the third row is in sight and row 150 is not.
        QVERIFY(inSight > 2 && inSight < 20);
        // How many rows fit is known only once the column is shown, so the -1 from the table is
        // settled here.
        if (unchangedRows < 0)
            unchangedRows = inSight;

        // Counts paint events under the row they belong to. It returns false throughout, so the
        // widgets still get their events and draw as usual.
        struct Paints : QObject {
            QHash<QObject*, int> counts;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() != QEvent::Paint)
                    return false;
                QObject* at = watched;
                // Climbs from a label or other part to the row around it. The marker has no such
                // row and is counted under itself.
                while (at->parent() && !qobject_cast<ClipTableRowView*>(at))
                    at = at->parent();
                ++counts[qobject_cast<ClipTableRowView*>(at) ? at : watched];
                return false;
            }
        } paints;
        // Counted for a row: its own drawing and that of every widget in it.
        for (ClipTableRowView* row : rows) {
            // Only views that exist now are watched. The later counts above zero thus also show
            // that a changed row reuses one of these views.
            row->installEventFilter(&paints);
            for (QWidget* part : row->findChildren<QWidget*>())
                part->installEventFilter(&paints);
        }
        // Drawn last in a corner away from the rows: once it has been drawn, so has all asked before.
        QWidget marker(view);
        marker.setGeometry(0, 0, 1, 1);
        marker.show();
        marker.installEventFilter(&paints);
        // The column's first drawing must be over before the counts are cleared, or it would be
        // charged to the search.
        QTRY_VERIFY(paints.counts.contains(&marker));
        paints.counts.clear();

        f.controller->setSearchText(u"words"_s);
        f.controller->refresh();
        QCOMPARE(list->clips().size(), 199);
        QCOMPARE(int(list->visibleRows().size()), inSight);
        marker.update();
        QTRY_VERIFY(paints.counts.contains(&marker));
        for (int i = 0; i < inSight; ++i) {
            ClipTableRowView* row = list->visibleRows().at(i);
            QCOMPARE(row->row()->clipID(), list->clips().at(i).id);
            if (i < unchangedRows) {
                // The same view in the same place, and not one paint for it or for anything inside
                // it.
                QCOMPARE(row, rows.at(i));
                QCOMPARE(paints.counts.value(row), 0);
            }
        }
        // When every row stays, unchangedRows equals the number in sight and there is no row at
        // that index to look up.
        if (unchangedRows < inSight)
            QVERIFY(paints.counts.value(list->visibleRows().at(unchangedRows)) > 0);

        // Cleared: the clip comes back in its place, and only the rows from there down are drawn.
        paints.counts.clear();
        f.controller->setSearchText(QString());
        f.controller->refresh();
        QCOMPARE(list->clips().size(), 200);
        marker.update();
        QTRY_VERIFY(paints.counts.contains(&marker));
        for (int i = 0; i < inSight; ++i) {
            ClipTableRowView* row = list->visibleRows().at(i);
            QCOMPARE(row->row()->clipID(), list->clips().at(i).id);
            if (i < unchangedRows)
                QCOMPARE(paints.counts.value(row), 0);
        }
        if (unchangedRows < inSight)
            QVERIFY(paints.counts.value(list->visibleRows().at(unchangedRows)) > 0);
    }

    void aShortPressIsAClick() {
        Favourites f;
        QSignalSpy used(f.controller.get(), &ClipboardController::used);
        // Moving by 3 and 2 points is too little to lift the row, so the release counts as a
        // click. In other tests a 5-point move already starts a drag.
        f.list()->press(u"b"_s, {100, 60}, Qt::NoModifier);
        f.list()->pointerMoved({103, 62});
        f.list()->pointerReleased({103, 62});
        // The signal has to come from the event loop after the release, since wait() looks for a
        // new one.
        QVERIFY(used.wait());
        QCOMPARE(used.first().first().toString(), u"b"_s);
        QStringList texts;
        for (const auto& [type, bytes] : f.pasteboard.contents())
            if (type == u"text/plain"_s)
                texts.append(QString::fromUtf8(bytes));
        QCOMPARE(texts, QStringList{u"clip b"_s});
    }

    void aLiftedRowReordersTheList() {
        Favourites f;
        QCOMPARE(f.favourites(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        f.list()->press(u"a"_s, {100, 20}, Qt::NoModifier);
        f.list()->pointerMoved({100, 40});
        QCOMPARE(f.list()->draggedID(), u"a"_s);
        // In all 80 points down, which carries a past both b and c; 40 points would carry it past
        // b alone.
        f.list()->pointerMoved({100, 100});
        f.list()->pointerReleased({100, 100});
        QCOMPARE(f.favourites(), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
        QVERIFY(!f.list()->draggedID());
        QCOMPARE(ids(f.list()->clips()), f.favourites());
    }

    void escapePutsTheRowBack() {
        Favourites f;
        f.list()->press(u"a"_s, {100, 20}, Qt::NoModifier);
        f.list()->pointerMoved({100, 100});
        // While the row is held the list already shows the new order. Escape has to undo that, and
        // the stored favourites must come out unchanged.
        QCOMPARE(ids(f.list()->clips()), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
        f.list()->escapePressed();
        QCOMPARE(ids(f.list()->clips()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(f.favourites(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QVERIFY(!f.list()->isPressing());
    }

    void leavingTheListTurnsIntoADragOut_data() {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("out");
        // The limit is 40 points below the visible bottom, still inside, while 41 is out. At the
        // side there is no such margin: 303 is just 3 beyond the column's width of 300.
        QTest::newRow("40 pt below") << QPointF(100, 400 - 6 - 28 + 40) << false;
        QTest::newRow("41 pt below") << QPointF(100, 400 - 6 - 28 + 41) << true;
        QTest::newRow("3 pt to the side") << QPointF(303, 60) << true;
    }
    void leavingTheListTurnsIntoADragOut() {
        QFETCH(QPointF, to);
        QFETCH(bool, out);
        Favourites f;
        QSignalSpy draggedOut(f.list(), &ClipListView::draggedOut);
        const double visibleBottom = f.list()->viewport()->height();
        f.list()->press(u"a"_s, {100, 20}, Qt::NoModifier);
        // Lifts the row inside the list first, so that the next move is one of a held row leaving.
        f.list()->pointerMoved({100, 30});
        // The table assumes a viewport of 400 - 6 - 28 = 366. Swapping that for the real height
        // keeps "40 below" true whatever the layout gives.
        f.list()->pointerMoved({to.x(), to.y() - (400 - 6 - 28) + visibleBottom});
        QCOMPARE(draggedOut.size(), out ? 1 : 0);
        if (out) {
            QCOMPARE(draggedOut.first().first().toString(), u"a"_s);
            QCOMPARE(ids(f.list()->clips()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
            QVERIFY(!f.list()->isPressing());
        } else {
            // The row is still held in this case, so it is put back before the order is compared.
            f.list()->escapePressed();
        }
        QCOMPARE(f.favourites(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    }

    void aListThatMayNotBeReorderedDragsOut() {
        Favourites f;
        f.settings.set(Setting::clipboardSelectedTab(), u"history"_s);
        f.controller->refresh();
        QVERIFY(!f.list()->reorders());
        QSignalSpy draggedOut(f.list(), &ClipListView::draggedOut);
        f.list()->press(u"b"_s, {100, 60}, Qt::NoModifier);
        // Five points sideways and still well inside the list: where rows cannot be reordered, a
        // drag has no other meaning, so it goes out at once.
        f.list()->pointerMoved({105, 60});
        QCOMPARE(draggedOut.size(), 1);
    }

    void autoscrollSpeeds_data() {
        QTest::addColumn<double>("aboveBottom");
        QTest::addColumn<double>("step");
        // All three cases fit (24 - distance above the edge) / 3 + 4: 10 above gives about 8.67,
        // the edge itself 12, and 36 below gives 24.
        QTest::newRow("10 pt above the edge") << 10.0 << (24.0 - 10) / 3 + 4;
        QTest::newRow("at the edge") << 0.0 << 12.0;
        QTest::newRow("36 pt below") << -36.0 << 24.0;
    }
    void autoscrollSpeeds() {
        QFETCH(double, aboveBottom);
        QFETCH(double, step);
        Favourites f;
        QList<Clip> many;
        for (int i = 0; i < 50; ++i)
            many.append(makeClip(u"m%1"_s.arg(i), u"text"_s, ClipKind::text, 1000 - i));
        f.add(many);
        f.settings.set(Setting::clipboardSelectedTab(), u"history"_s);
        f.controller->refresh();
        f.list()->setScrollOffset(100);
        // The point is given in the list's content, so the visible bottom is the scroll offset
        // plus the viewport's height.
        const double bottom = 100 + f.list()->viewport()->height();
        QVERIFY(f.list()->autoscroll({50, bottom - aboveBottom}));
        // Offsets land on whole numbers: 100 + 8.67 becomes 109.
        QCOMPARE(f.list()->scrollOffset(), double(std::lround(100 + step)));
    }

    void keysOfTheTable() {
        Favourites f;
        ClipTableView* table = f.list()->tableView();
        // With no row selected the key deletes nothing.
        QTest::keyClick(table, Qt::Key_Backspace);
        QCOMPARE(f.favourites().size(), 3);
        f.list()->selectRow(1);
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(f.favourites(), (QStringList{u"a"_s, u"c"_s}));
        // Undo works without a selection, so it rests on the recorded deletion and not on the row
        // chosen before.
        f.list()->selectRow(std::nullopt);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.favourites().size(), 3);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.favourites(), (QStringList{u"a"_s, u"c"_s}));
    }

    // Rows make way for a lifted row by sliding from where they stood, unless Reduce Motion is on;
    // a row view follows its clip, so nothing is shown anew.
    void rowsSlideAsALiftedRowPasses_data() {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("sliding") << false;
        QTest::newRow("Reduce Motion") << true;
    }
    void rowsSlideAsALiftedRowPasses() {
        QFETCH(bool, reduceMotion);
        LookProvider look({reduceMotion, false, false});
        Theme::setLookProvider(&look);
        Favourites f;
        // Lets the list animate in this test; the Reduce Motion case shows that this permission
        // alone does not make rows slide.
        f.list()->mayAnimate = [] { return true; };
        ClipTableRowView* b = f.list()->rowView(1);
        QVERIFY(b);
        const int stood = b->y();
        f.list()->press(u"a"_s, {100, 20}, Qt::NoModifier);
        f.list()->pointerMoved({100, 60});
        QCOMPARE(ids(f.list()->clips()), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
        QCOMPARE(f.list()->rowView(0), b);
        QCOMPARE(f.list()->isSliding(b), !reduceMotion);
        // No event loop has run since the move, so a sliding row still stands where it was, at the
        // second place, though the order has changed. With Reduce Motion it is at the top at once.
        QCOMPARE(b->y(), reduceMotion ? 0 : stood);
        f.list()->escapePressed();
        QCOMPARE(ids(f.list()->clips()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        Theme::setLookProvider(nullptr);
    }

    // Edit › Undo and Redo are enabled while the list has the keyboard only when there is a
    // deletion to undo or redo, and carry it out.
    void editMenuUndoAndRedo() {
        Favourites f;
        MainMenu menu({}, DistributionChannel::direct);
        QWidget* window = f.controller->columnView()->window();
        menu.addTo(window);
        window->activateWindow();
        // A widget has the keyboard only in an active window, so this comes before setFocus.
        QVERIFY(QTest::qWaitForWindowActive(window));
        f.list()->tableView()->setFocus();
        QMenu* edit = menu.menus()[1];
        // Plays the opening and closing of the menu and reads both items in between, as a user
        // would see them.
        const auto enabled = [&] {
            emit edit->aboutToShow();
            const QList<bool> items{menu.action(u"undo"_s)->isEnabled(), menu.action(u"redo"_s)->isEnabled()};
            emit edit->aboutToHide();
            return items;
        };
        QCOMPARE(enabled(), (QList<bool>{false, false}));
        f.controller->deleteClip(u"b"_s);
        QCOMPARE(enabled(), (QList<bool>{true, false}));
        menu.action(u"undo"_s)->trigger();
        QVERIFY(f.service->history().clip(u"b"_s));
        // Undoing moves the one deletion over to the redo side, so exactly one of the two items is
        // enabled at each step.
        QCOMPARE(enabled(), (QList<bool>{false, true}));
        menu.action(u"redo"_s)->trigger();
        QVERIFY(!f.service->history().clip(u"b"_s));
        QCOMPARE(enabled(), (QList<bool>{true, false}));
    }

    void aRefreshDuringALandingWaitsForIt() {
        Favourites f;
        f.list()->mayAnimate = [] { return true; };
        f.list()->press(u"a"_s, {100, 20}, Qt::NoModifier);
        f.list()->pointerMoved({100, 100});
        f.list()->pointerReleased({100, 100});
        // The move was saved at once; the list shows it when the landing ends.
        QCOMPARE(f.favourites(), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
        // b comes first in the new order, so its name would show at index 0. The history has it at
        // once, while the list keeps its earlier clips until the event loop has run the landing to
        // its end.
        f.service->history().rename(u"b"_s, u"named"_s);
        f.service->notify();
        QVERIFY(!f.list()->clips().at(0).name);
        QTRY_VERIFY(f.list()->clips().at(0).name.has_value());
    }
};

BRINDLET_TEST(TestClipListView)
#include "tst_ClipListView.moc"
