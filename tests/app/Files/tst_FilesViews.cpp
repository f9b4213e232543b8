/*
 * Drives the files column's views, path bar, quick preview and rename editor with made-up items
 * and events, and compares what comes out: geometry, selection, signals and the regions painted.
 * Where a test needs time to pass, a ManualClock is advanced by hand, so waits of seconds cost
 * nothing; window exposure and the drawing of PDF pages still run on the real event loop. The
 * drawing tests need a fixed order: show the view, wait until it is exposed, let pending events
 * run, and only then start recording and change the model. Two things are shared by the whole
 * process and have to be put back: the theme's text scale, restored by a guard object, and the one
 * QuickPreview, which each test that opens it also closes.
 */
#include "TestRegistry.h"
#include "app/Columns/Header/HeaderTabStrip.h"
#include "app/Files/ConflictPromptView.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesIconView.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/FilesListView.h"
#include "app/Files/PathBarView.h"
#include "app/Files/QuickPreview.h"
#include "app/Files/RenameEditor.h"
#include "app/Files/ThumbnailCache.h"
#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/FilesStatusLine.h"
#include "app/Look/Theme.h"
#include "core/Timers/ManualClock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace brindlet;

namespace {

// Nothing is written to disk: the item exists only as values, and its path is always /f/ plus the
// name. Tests rely on that when they look an item up by path, as with /f/Docs or /f/untitled
// folder. An item deeper than /f has to be built from FileItem::Values by hand.
FileItem file(const QString& name, bool folder = false) {
    FileItem::Values values;
    values.path = QStringLiteral("/f/") + name;
    values.name = name;
    values.isDirectory = folder;
    return FileItem::make(values);
}

// What a widget it filters is asked to draw.
struct Painted : QObject {
    // The union of all paint regions since the filter was installed or the region was last
    // cleared. It is only ever added to, so a paint left over from showing the view would count as
    // one caused by the change under test.
    QRegion region;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        // The event goes on to the widget, which paints as usual; the filter only listens.
        return false;
    }
};

// Offers a copy for every drag; takes no key, menu or drop.
class CopyingDelegate : public FilesColumnView::Delegate {
public:
    bool takeKey(const QKeyEvent&) override { return false; }
    bool claimsKey(const QKeyEvent&) const override { return false; }
    std::unique_ptr<QMenu> contextMenu(bool) override { return nullptr; }
    // The same answer for an item, a path segment or no target at all, so what the drag tests see
    // about folders springing open comes from the view's own choice and not from a refusal here.
    Qt::DropAction dropOperation(const DraggingInfo&, const std::optional<QString>&) override {
        return Qt::CopyAction;
    }
    bool takeDrop(const DraggingInfo&, const std::optional<QString>&) override { return false; }
    QString removeTitle() const override { return QStringLiteral("Remove Tab"); }
};

// Restores the text scale a test changed.
struct Scale {
    // The old scale is read in the initialiser, before the body sets the new one. A failing
    // QCOMPARE returns from the test at once, and the destructor restores the scale on that path
    // too, so later tests don't run at the wrong size.
    explicit Scale(double scale) : old(Theme::textScale()) { Theme::setTextScale(scale); }
    ~Scale() { Theme::setTextScale(old); }
    double old;
};

} // namespace

// Qt Test calls each private slot as a test and runs one with a partner named with _data once for
// every row of that table. QFETCH reads a column by variable name and QTEST compares with the
// column named in the string, so variable, column name and type have to agree between the two
// slots.
class TestFilesViews : public QObject {
    Q_OBJECT

private slots:
    // The room includes the gaps of 12 between segments: three segments have 284 - 2 × 12 = 260 to
    // share. 70 + 70 + 120 is exactly 260 and fits. 100 + 100 + 150 is 90 too much, so the two
    // earlier ones lose 45 each and the last keeps 150. With 400 at the end the earlier ones stop
    // at 24 and the last one gives way as well, to 260 - 48 = 212. A single segment has no gap and
    // gets all 284.
    void pathBarWidths_data() {
        QTest::addColumn<QList<int>>("naturals");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("fits") << QList<int>{70, 70, 120} << 284 << QList<int>{70, 70, 120};
        QTest::newRow("earlier give way") << QList<int>{100, 100, 150} << 284 << QList<int>{55, 55, 150};
        QTest::newRow("never under 24") << QList<int>{100, 100, 400} << 284 << QList<int>{24, 24, 212};
        QTest::newRow("one segment") << QList<int>{400} << 284 << QList<int>{284};
    }
    void pathBarWidths() {
        QFETCH(QList<int>, naturals);
        QFETCH(int, room);
        QTEST(PathBarView::widths(naturals, room), "widths");
    }

    void pathBarPlacesButtons() {
        PathBarView bar;
        bar.resize(300, 26);
        bar.setSegments(
            {{QStringLiteral("Files"), QStringLiteral("/s")}, {QStringLiteral("A"), QStringLiteral("/s/A")}});
        bar.show();
        QCOMPARE(bar.buttons().size(), 2);
        QCOMPARE(bar.buttons()[0]->x(), 8);
        // The gap of 12 is the same one the widths above allow for, and the 8 before the first
        // button, taken from both sides of a 300 wide bar, leaves the room of 284 used there.
        QCOMPARE(bar.buttons()[1]->x(), 8 + bar.buttons()[0]->width() + 12);
        QCOMPARE(bar.buttons()[1]->objectName(), QStringLiteral("path.A"));
        QStringList went;
        connect(&bar, &PathBarView::navigateRequested, &bar, [&](const QString& folder) { went << folder; });
        bar.buttons()[1]->click(); // the current folder
        bar.buttons()[0]->click();
        // Only one entry: a click on the last segment, the folder already shown, asks for nothing.
        QCOMPARE(went, QStringList{QStringLiteral("/s")});
        // Points outside the buttons still belong to a segment: 0 lies in the margin before the
        // first button, which starts at 8, and 299 is the last pixel of the bar.
        QCOMPARE(bar.segmentAt(0), 0);
        QCOMPARE(bar.segmentAt(299), 1);
    }

    void iconItemSize() {
        // The text scale acts on the space around the icon and not on the icon: less the icon, the
        // height is 112 - 64 = 48 at scale 1.0 and 89 - 32 = 57 at 1.3. The width grows with the
        // text too, so the smaller icon has the wider item here.
        QCOMPARE(FilesIconView::itemSize(64, 1.0), QSize(96, 112));
        QCOMPARE(FilesIconView::itemSize(32, 1.3), QSize(120, 89));
    }

    // Items of 96 × 112 at icon size 64, 10 from the edges, 4 apart in a row and rows 6 apart;
    // an item made at the top moves every other one place on, and clicks find them there.
    void iconGridPlacesItemsByRow() {
        // The cache is declared before the view that takes it, here and in the other tests, so
        // that it is destroyed after the view.
        ThumbnailCache thumbnails;
        FilesIconView view(thumbnails);
        view.resize(400, 300);
        view.show();
        QList<FileItem> items;
        for (int i = 0; i < 9; ++i)
            items.append(file(QStringLiteral("File %1.txt").arg(i)));
        view.showItems(items, {}, 64);
        // Asks the view anew on each call, so the same row can be compared before and after the
        // insertion.
        const auto rect = [&](int row) { return view.visualRect(view.itemModel().index(row, 0)); };
        // Three a row: 400 less the scroll bar.
        QCOMPARE(rect(0), QRect(10, 10, 96, 112));
        // One place to the right is 96 + 4 = 100 and one line down is 112 + 6 = 118, which gives
        // 110 for the second item and 128 for the fourth, the first of the second line.
        QCOMPARE(rect(1), QRect(110, 10, 96, 112));
        QCOMPARE(rect(3), QRect(10, 128, 96, 112));
        // The rectangles belong to rows and stay where they were, while the items move through
        // them: File 2.txt was row 2 at the end of the first line and is now row 3 at the start of
        // the second.
        view.itemModel().insertItem(0, file(QStringLiteral("A new.txt")));
        QCOMPARE(rect(1), QRect(110, 10, 96, 112));
        QCOMPARE(view.itemModel().item(3)->name, QStringLiteral("File 2.txt"));
        QCOMPARE(rect(3), QRect(10, 128, 96, 112));
        QCOMPARE(view.indexAt(rect(3).center()).row(), 3);
        // The first item ends before x = 106 and the second starts at 110, so 108 is in the gap
        // between them and must hit neither.
        QVERIFY(!view.indexAt(QPoint(108, 60)).isValid());
        QVERIFY(view.verticalScrollBar()->maximum() > 0);
        // Ten items now make four lines. Row 9 stands alone on the last one, at y = 10 + 3 × 118 =
        // 364, below a view 300 high, so it can be in sight only after scrolling.
        view.scrollTo(view.itemModel().index(9, 0));
        QVERIFY(view.viewport()->rect().contains(rect(9)));
    }

    // A row made or removed draws again only the items it moves: from its line to the bottom of
    // the view, nothing when it lies below the view.
    void iconRowsChangedDrawOnlyWhatMoves_data() {
        QTest::addColumn<bool>("made");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top"); // of the part drawn again; -1 for none
        QTest::newRow("made above the view's second line") << true << 4 << 122;
        QTest::newRow("made first") << true << 0 << 4;
        QTest::newRow("made below the view") << true << 50 << -1;
        QTest::newRow("removed in the second line") << false << 5 << 122;
        QTest::newRow("removed below the view") << false << 50 << -1;
    }
    void iconRowsChangedDrawOnlyWhatMoves() {
        QFETCH(bool, made);
        QFETCH(int, row);
        QFETCH(int, top);
        ThumbnailCache thumbnails;
        FilesIconView view(thumbnails);
        view.resize(400, 300);
        QList<FileItem> items;
        for (int i = 0; i < 60; ++i)
            items.append(file(QStringLiteral("File %1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        view.showItems(items, {}, 64);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lets the paints that come from showing the view finish before the filter is installed;
        // otherwise they would be taken for the result of the change, and the rows that expect no
        // drawing would fail.
        QApplication::processEvents();
        Painted painted;
        view.viewport()->installEventFilter(&painted);
        if (made)
            view.itemModel().insertItem(row, file(QStringLiteral("A new.txt")));
        else
            view.itemModel().removeItem(row);
        // A widget's update is only queued, so the paint events reach the filter when the event
        // loop runs here.
        QApplication::processEvents();
        if (top < 0) {
            QVERIFY(painted.region.isEmpty());
        } else {
            const QRect viewport = view.viewport()->rect();
            // Only the bounding rectangle is compared. It spans the full width even when the
            // changed row is in the middle of a line, because the lines below move from their
            // first item on. An unmoved item earlier on the changed line is therefore not told
            // apart.
            QCOMPARE(painted.region.boundingRect(), QRect(0, top, viewport.width(), viewport.height() - top));
        }
    }

    // A row made or removed in the list draws again the rows from it to the bottom of the view; a
    // row changed draws itself; nothing draws for a change below the view, however long the list.
    void listRowsChangedDrawOnlyWhatMoves_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");  // of the part drawn again, in rows; -1 for none
        QTest::addColumn<int>("rows"); // drawn again; 0 for all to the bottom
        // Rows are 22 high at the standard text size. A row made at 3 draws from 3 × 22 = 66 to
        // the bottom, as every row below it moves down; a row changed at 2 moves nothing and draws
        // only 44 to 66. Row 400 starts at 8800, below the view.
        QTest::newRow("made in the view") << "made" << 3 << 3 << 0;
        QTest::newRow("made first") << "made" << 0 << 0 << 0;
        QTest::newRow("made below the view") << "made" << 400 << -1 << 0;
        QTest::newRow("removed in the view") << "removed" << 5 << 5 << 0;
        QTest::newRow("removed below the view") << "removed" << 400 << -1 << 0;
        QTest::newRow("changed in the view") << "changed" << 2 << 2 << 1;
        QTest::newRow("changed below the view") << "changed" << 400 << -1 << 0;
    }
    void listRowsChangedDrawOnlyWhatMoves() {
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(int, top);
        QFETCH(int, rows);
        ThumbnailCache thumbnails;
        FilesListView view(thumbnails);
        view.resize(600, 300);
        QList<FileItem> items;
        for (int i = 0; i < 1000; ++i)
            items.append(file(QStringLiteral("File %1.txt").arg(i, 4, 10, QLatin1Char('0'))));
        view.showItems(items, {}, FileSortOrder{});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        Painted painted;
        view.viewport()->installEventFilter(&painted);
        if (change == u"made")
            view.itemModel().insertItem(row, file(QStringLiteral("A new.txt")));
        else if (change == u"removed")
            view.itemModel().removeItem(row);
        else
            view.itemModel().replaceItem(row, file(QStringLiteral("Changed.txt")));
        // Delivers the queued paints, if there are any, before the region is read.
        QApplication::processEvents();
        if (top < 0) {
            QVERIFY(painted.region.isEmpty());
            return;
        }
        const int h = FilesListView::rowHeight(Theme::textScale());
        const QRect viewport = view.viewport()->rect();
        // Turns the two table columns into pixels: 0 rows means down to the viewport's end, any
        // other number ends after that many rows. For the changed row, top 2 and rows 1 give (2 +
        // 1) × 22 = 66.
        const int bottom = rows == 0 ? viewport.height() : (top + rows) * h;
        QCOMPARE(painted.region.boundingRect(), QRect(0, top * h, viewport.width(), bottom - top * h));
    }

    // The list's scroll bar draws again for a row made or removed elsewhere only when its slider
    // moves: in a long list one row more or less moves it by no pixel, and each drawing of the bar
    // draws the panel behind it too.
    void listScrollBarDrawsOnlyWhenItsSliderMoves_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("drawn");
        // 50000 rows of 22 are 1,100,000 pixels of content, so one row more or less changes the
        // slider by a small fraction of a pixel. 20 rows are 440 pixels, of which one row is a
        // twentieth, enough to change the slider by whole pixels.
        QTest::newRow("long list, made") << 50000 << true << false;
        QTest::newRow("long list, removed") << 50000 << false << false;
        QTest::newRow("short list, made") << 20 << true << true;
        QTest::newRow("short list, removed") << 20 << false << true;
    }
    void listScrollBarDrawsOnlyWhenItsSliderMoves() {
        QFETCH(int, count);
        QFETCH(bool, made);
        ThumbnailCache thumbnails;
        FilesListView view(thumbnails);
        view.resize(600, 300);
        QList<FileItem> items;
        for (int i = 0; i < count; ++i)
            items.append(file(QStringLiteral("File %1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        view.showItems(items, {}, FileSortOrder{});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        QScrollBar* bar = view.verticalScrollBar();
        // A hidden bar gets no paint events, and the rows that expect no drawing would then pass
        // without testing anything. The short list of 20 rows, 440 pixels, is still taller than
        // the view and keeps its bar.
        QVERIFY(bar->isVisible());
        Painted painted;
        bar->installEventFilter(&painted);
        // The first drawing after the view was shown is done before the change.
        QApplication::processEvents();
        painted.region = {};
        // Read before the change, as the check after it is about the difference.
        const int maximum = bar->maximum();
        if (made)
            view.itemModel().insertItem(count, file(QStringLiteral("Z new.txt")));
        else
            view.itemModel().removeItem(count - 1);
        QApplication::processEvents();
        // The range has to follow the change even when the bar isn't drawn again: it counts
        // pixels, so one row moves the maximum by one row height. Without this check, a view that
        // skipped updating its bar would pass as one that saves drawing.
        QCOMPARE(bar->maximum(), maximum + (made ? 1 : -1) * FilesListView::rowHeight(Theme::textScale()));
        QTEST(!painted.region.isEmpty(), "drawn");
        // Scrolled, it draws again at once.
        painted.region = {};
        // Moves the slider from the top to the bottom, a change that shows at any length of list.
        // It proves that the bar isn't simply kept from drawing.
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        QVERIFY(!painted.region.isEmpty());
    }

    // A click on a heading asks for that order, the first click on Size and Date Modified
    // descending; the indicator stays with the order shown until the list is shown again.
    void listHeadingClicksAskForAnOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        // The list is shown by name, ascending, so a second click on Name asks for the reverse.
        // The other three headings are fresh, and their first click asks for the order that column
        // starts with: descending for date and size, ascending for kind.
        QTest::newRow("name again") << int(FilesItemModel::nameColumn) << int(FileSortKey::name) << false;
        QTest::newRow("date modified")
            << int(FilesItemModel::dateColumn) << int(FileSortKey::dateModified) << false;
        QTest::newRow("size") << int(FilesItemModel::sizeColumn) << int(FileSortKey::size) << false;
        QTest::newRow("kind") << int(FilesItemModel::kindColumn) << int(FileSortKey::kind) << true;
    }
    void listHeadingClicksAskForAnOrder() {
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(bool, ascending);
        ThumbnailCache thumbnails;
        FilesListView view(thumbnails);
        // Wide enough for every column: the narrowest width with all of them in listColumns is
        // 520, and a click needs its section to be there.
        view.resize(600, 200);
        view.showItems({file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt"))}, {}, FileSortOrder{});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView* heading = view.header();
        QVERIFY(heading->isVisible());
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the 1: the rows
        // begin directly under the heading, with no gap and no overlap.
        QCOMPARE(heading->geometry().bottom() + 1, view.viewport()->geometry().top());
        QSignalSpy asked(&view, &FilesListView::sortRequested);
        // The middle of the section, because QHeaderView takes a press near a section's edge as
        // the start of a resize. The position is in viewport coordinates, which is where the click
        // is sent.
        const QPoint at(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2,
                        heading->height() / 2);
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(int(asked.first().at(0).value<FileSortKey>()), key);
        QCOMPARE(asked.first().at(1).toBool(), ascending);
        // QHeaderView can move its sort indicator on a click by itself. The view only asks for an
        // order here, and nothing has shown the list again, so the indicator must still say name,
        // ascending.
        QCOMPARE(heading->sortIndicatorSection(), int(FilesItemModel::nameColumn));
        QCOMPARE(heading->sortIndicatorOrder(), Qt::AscendingOrder);
    }

    // The list's keys move the current row and the selection by rows, pages and ends; with Shift
    // they extend the selection from where it began.
    void listKeysMoveAndSelect_data() {
        // Every row starts from row 2, current and selected, which is why one step down gives 3
        // and one step up gives 1.
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("current");
        const auto shift = [](Qt::Key key) { return QKeyCombination(Qt::ShiftModifier, key); };
        const auto plain = [](Qt::Key key) { return QKeyCombination(key); };
        QTest::newRow("down") << QList{plain(Qt::Key_Down)} << QList<int>{3} << 3;
        QTest::newRow("up") << QList{plain(Qt::Key_Up)} << QList<int>{1} << 1;
        QTest::newRow("shift down twice")
            << QList{shift(Qt::Key_Down), shift(Qt::Key_Down)} << QList<int>{2, 3, 4} << 4;
        // The selection first grows to rows 1 and 2, then shrinks to 2 again, because the key
        // moves the far end of the range while the starting row stays fixed. A view that only
        // added rows would keep row 1.
        QTest::newRow("shift up, then down back")
            << QList{shift(Qt::Key_Up), shift(Qt::Key_Down)} << QList<int>{2} << 2;
        QTest::newRow("home") << QList{plain(Qt::Key_Home)} << QList<int>{0} << 0;
        QTest::newRow("end") << QList{plain(Qt::Key_End)} << QList<int>{99} << 99;
        QTest::newRow("shift home") << QList{shift(Qt::Key_Home)} << QList<int>{0, 1, 2} << 0;
        // 198 points of rows of 22 are a page of 9.
        QTest::newRow("page down") << QList{plain(Qt::Key_PageDown)} << QList<int>{11} << 11;
        // A page up from row 2 would land at 2 - 9 = -7 and stops at the first row.
        QTest::newRow("page up at the top") << QList{plain(Qt::Key_PageUp)} << QList<int>{0} << 0;
    }
    void listKeysMoveAndSelect() {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        ThumbnailCache thumbnails;
        FilesListView view(thumbnails);
        QList<FileItem> items;
        for (int i = 0; i < 100; ++i)
            items.append(file(QStringLiteral("File %1.txt").arg(i, 3, 10, QLatin1Char('0'))));
        view.showItems(items, {items[2].path}, FileSortOrder{});
        // The heading takes its height out of the view, so it is added to leave exactly 198 = 9 ×
        // 22 for the rows. The page step in the table depends on this, and the comparison after
        // showing confirms it.
        view.resize(600, 198 + view.header()->sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.viewport()->height(), 198);
        // Made after showItems, so the selection set by the program isn't recorded and only what
        // the keys cause is.
        QSignalSpy reported(&view, &FilesListView::selectionChangedByUser);
        for (const QKeyCombination key : keys)
            QTest::keyClick(&view, key.key(), key.keyboardModifiers());
        QSet<QString> paths;
        for (const int row : selected)
            paths.insert(items[row].path);
        QCOMPARE(view.selectedPaths(), paths);
        QCOMPARE(view.currentIndex().row(), current);
        // Moving by key also scrolls: End goes to row 99, which starts at 99 × 22 = 2178 in a list
        // with 198 in sight.
        QVERIFY(view.viewport()->rect().contains(view.visualRect(view.currentIndex())));
        QVERIFY(!reported.isEmpty());
        // Several keys may give several reports; the last one has to carry the complete final
        // selection and not just the rows added.
        QCOMPARE(reported.last().first().value<QSet<QString>>(), paths);
    }

    // A key that would move the cursor to where it rests on an unchosen item chooses that item: the
    // view's first focus puts the cursor on the first item without choosing it, and Home then Space
    // must preview it.
    void aKeyToWhereTheCursorRestsChoosesIt_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        // Both views run through the same cases. Five items make row 4 the last, where End has
        // nowhere further to go, as Home, Up and Page Up have on row 0.
        for (const bool list : {false, true}) {
            const char* view = list ? "list" : "icons";
            QTest::addRow("%s, home on the first", view) << list << int(Qt::Key_Home) << 0;
            QTest::addRow("%s, up on the first", view) << list << int(Qt::Key_Up) << 0;
            QTest::addRow("%s, page up on the first", view) << list << int(Qt::Key_PageUp) << 0;
            QTest::addRow("%s, end on the last", view) << list << int(Qt::Key_End) << 4;
        }
    }
    void aKeyToWhereTheCursorRestsChoosesIt() {
        QFETCH(bool, list);
        QFETCH(int, key);
        QFETCH(int, row);
        ThumbnailCache thumbnails;
        QList<FileItem> items;
        for (int i = 0; i < 5; ++i)
            items.append(file(QStringLiteral("File %1.txt").arg(i)));
        FilesIconView icons(thumbnails);
        FilesListView rows(thumbnails);
        // Both views are built, but only the chosen one is shown and given keys. The common base
        // lets the steps be written once; where the two differ, in showItems and selectedPaths,
        // the test goes back to the concrete view.
        QAbstractItemView& view = list ? static_cast<QAbstractItemView&>(rows) : icons;
        if (list)
            rows.showItems(items, {}, FileSortOrder{});
        else
            icons.showItems(items, {}, 64);
        view.resize(600, 400);
        view.show();
        // Waits for an active window and not only an exposed one, because a widget receives the
        // focus only in the active window, and the focus is what puts the cursor on the first
        // item.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(view.currentIndex().row(), 0);
        // For the End case the cursor has to rest on the last item without choosing it. NoUpdate
        // moves the current index and leaves the selection alone, so the check after it holds for
        // all cases.
        if (row != 0)
            view.selectionModel()->setCurrentIndex(view.model()->index(row, 0),
                                                   QItemSelectionModel::NoUpdate);
        QVERIFY(!view.selectionModel()->hasSelection());
        // The signal is named as text because the base class doesn't declare it: each view has its
        // own, and the spy finds it by signature when the test runs. A renamed signal or a changed
        // parameter type shows up as a failing test and not as a compile error.
        QSignalSpy reported(&view, SIGNAL(selectionChangedByUser(QSet<QString>)));
        QTest::keyClick(&view, Qt::Key(key));
        const QSet<QString> chosen{items[row].path};
        QCOMPARE(list ? rows.selectedPaths() : icons.selectedPaths(), chosen);
        QCOMPARE(view.currentIndex().row(), row);
        // Exactly one report, though the current index didn't change: the view can't depend on a
        // change of the current item to notice the choice, and it must not report it twice either.
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().first().value<QSet<QString>>(), chosen);
    }

    void drawnImageRect() {
        // The image keeps its proportions: 100 × 50 into 64 × 64 scales by 0.64 to 64 × 32, and
        // the 32 left over is split into 16 above and 16 below. An image without width has no
        // proportion to keep, and the whole box comes back.
        QCOMPARE(FilesIconView::drawnImageRect(QSizeF(100, 50), QRectF(0, 0, 64, 64)), QRectF(0, 16, 64, 32));
        QCOMPARE(FilesIconView::drawnImageRect(QSizeF(0, 50), QRectF(0, 0, 64, 64)), QRectF(0, 0, 64, 64));
    }

    void listColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("size");
        QTest::addColumn<bool>("kind");
        // Columns come in from the left as the width allows: date from 300, size from 400, kind
        // from 520. 299 is one short of the first limit, which shows that the limit itself already
        // counts.
        QTest::newRow("299") << 299 << false << false << false;
        QTest::newRow("300") << 300 << true << false << false;
        QTest::newRow("400") << 400 << true << true << false;
        QTest::newRow("520") << 520 << true << true << true;
    }
    void listColumns() {
        QFETCH(int, width);
        const auto columns = FilesListView::columnsFor(width);
        QTEST(columns.date, "date");
        QTEST(columns.size, "size");
        QTEST(columns.kind, "kind");
        QVERIFY(columns.nameWidth >= 80);
        // The name column never goes under 80, even when the whole list is only 100 wide.
        QCOMPARE(FilesListView::columnsFor(100).nameWidth, 80);
    }

    void outlineDepthTwo() {
        // The first argument is the depth and the second the row height. At depth 2 the triangle
        // starts at 32 and the icon at 48, so 16 are left between their left edges.
        QCOMPARE(FilesListView::triangleFrame(2, 22).x(), 32);
        QCOMPARE(FilesListView::triangleFrame(2, 22).y(), 3);
        QCOMPARE(FilesListView::iconX(2), 48);
    }

    void sizesAtTheLargestText() {
        // Comes first so that the view is built at the larger scale and, as locals are destroyed
        // in reverse order, is gone before the old scale returns.
        Scale scale(1.3);
        QCOMPARE(FilesListView::rowHeight(Theme::textScale()), 29);
        ManualClock clock;
        ThumbnailCache thumbnails;
        FilesColumnView view(thumbnails, clock);
        view.resize(300, 400);
        view.show();
        view.setPath(
            {{QStringLiteral("Files"), QStringLiteral("/s")}, {QStringLiteral("A"), QStringLiteral("/s/A")}});
        // Shows the search bar; the geometry below counts on it being there.
        view.setSearch(true, QString(), false);
        QCOMPARE(view.pathBar()->height(), 34);
        // The parts are stacked without gaps: path bar 0 to 34, search bar 34 to 34 + 42 = 76,
        // then the items at 76.
        QCOMPARE(view.searchBar()->geometry(), QRect(0, 34, 300, 42));
        QCOMPARE(view.iconView()->y(), 76);
    }

    void errorsHideAfterEightSeconds() {
        ManualClock clock;
        ThumbnailCache thumbnails;
        FilesColumnView view(thumbnails, clock);
        view.resize(300, 400);
        view.show();
        view.showStatus(QStringLiteral("Copying…"), false, true);
        // A message that isn't an error stays however long the work takes; 60 is far past the
        // eight seconds that apply to errors.
        clock.advance(60);
        QVERIFY(view.statusLine()->isVisible());
        view.showStatus(QStringLiteral("Could not copy"), true, false);
        // The eight seconds count from the error's own message and not from the status shown a
        // minute before. At 7.9 it is still there, and at 7.9 + 0.2 = 8.1 it is gone.
        clock.advance(7.9);
        QVERIFY(view.statusLine()->isVisible());
        clock.advance(0.2);
        QVERIFY(!view.statusLine()->isVisible());
    }

    void conflictPromptSitsAtTheBottom_data() {
        QTest::addColumn<int>("height");
        QTest::newRow("room enough") << 400;
        QTest::newRow("too short") << 90;
    }
    void conflictPromptSitsAtTheBottom() {
        QFETCH(int, height);
        ManualClock clock;
        ThumbnailCache thumbnails;
        FilesColumnView view(thumbnails, clock);
        view.resize(300, height);
        view.setPath({{QStringLiteral("Files"), QStringLiteral("/s")}});
        view.showIcons({file(QStringLiteral("Report.pdf")), file(QStringLiteral("Notes.txt"))}, {}, 64);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        int answers = 0;
        view.showConflict({QStringLiteral("Report.pdf"), QStringLiteral("/home/u/Files"), false, true},
                          [&](ConflictChoice, bool) { ++answers; });
        ConflictPromptView* prompt = view.conflictView();
        QVERIFY(prompt);
        const int top = view.pathBar()->height();
        const int c = prompt->fittingHeight(284);
        // The prompt is 8 in from both sides, 300 - 16 = 284 wide, and its height depends on how
        // the text wraps at that width. It normally sits 8 above the bottom but never covers the
        // path bar: with a bar of 26 and a prompt wanting 150, a view 90 high puts it at max(26,
        // -68) = 26 and cuts it to min(64, 150) = 64.
        QCOMPARE(prompt->geometry(), QRect(8, std::max(top, height - c - 8), 284, std::min(height - top, c)));
        // QWidget::focusWidget() names the child that was last given the focus, even when the
        // window isn't active, so there is no need to wait for activation.
        QCOMPARE(view.focusWidget(), prompt->defaultButton());
        if (height == 400)
            QVERIFY(view.grab().save(brindlet::test::artifactsPath(QStringLiteral("files-conflict.png"))));
        view.showConflict({QStringLiteral("Notes.txt"), QStringLiteral("/home/u/Files"), false, false},
                          [&](ConflictChoice, bool) { ++answers; });
        // The view is asked for its prompt again, so that the check doesn't rest on the earlier
        // pointer staying valid after a second conflict is shown.
        QVERIFY(view.conflictView()->message().contains(QStringLiteral("Notes.txt")));
        view.hideConflict();
        QVERIFY(!view.conflictView());
        // Neither being replaced by another conflict nor being hidden counts as an answer; the
        // callback is kept for a choice the user makes.
        QCOMPARE(answers, 0);
    }

    void previewShowsWhatItCan_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("picture") << "Photo.png"
                                 << "picture";
        QTest::newRow("PDF") << "Report.pdf"
                             << "pdf";
        QTest::newRow("text") << "Notes.txt"
                              << "text";
        QTest::newRow("anything else") << "Data.bin"
                                       << "icon";
    }
    void previewShowsWhatItCan() {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (name.endsWith(u".png")) {
            QImage picture(320, 200, QImage::Format_RGB32);
            picture.fill(QColor(70, 130, 180));
            QVERIFY(picture.save(path));
        } else if (name.endsWith(u".pdf")) {
            // The painter is declared after the writer and so is destroyed first, at the end of
            // this block. That finishes the document before the preview opens it.
            QPdfWriter writer(path);
            QPainter painter(&writer);
            // The pages have different colours so that the check below can tell them apart: blue
            // first, red second.
            painter.fillRect(QRect(600, 600, 6000, 4000), QColor(70, 130, 180));
            writer.newPage();
            painter.fillRect(QRect(600, 600, 6000, 4000), QColor(180, 70, 70));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The length is passed for the binary bytes because the first of them is zero, and
            // QByteArray would otherwise take the literal as an empty string.
            file.write(name.endsWith(u".txt") ? QByteArray("Milk\nEggs\n")
                                              : QByteArray("\x00\x01\x02\xff", 4));
        }
        QWidget itemView;
        QStringList keys;
        // Stands in for the item view's own key handling: it notes the keys that reach the widget
        // behind the preview and lets them pass.
        struct Keys : QObject {
            QStringList* seen;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::KeyPress)
                    seen->append(QKeySequence(static_cast<QKeyEvent*>(event)->key()).toString());
                return false;
            }
        } filter;
        filter.seen = &keys;
        itemView.installEventFilter(&filter);
        QList<bool> shown;
        // The callback is called when the preview appears and when it goes, which the comparison
        // at the end checks as true, then false. No icon rectangle is given.
        QuickPreview::toggle({path}, {&itemView, [&](bool on) { shown.append(on); }, std::nullopt, false});
        QVERIFY(QuickPreview::isShowing());
        QTEST(QuickPreview::shared().kind(), "kind");
        if (name.endsWith(u".pdf")) {
            auto* pages = QuickPreview::shared().findChild<QPdfView*>();
            QVERIFY(pages && pages->isVisible());
            QCOMPARE(pages->document()->pageCount(), 2);
            // Pages are drawn off the main thread: the first one's blue shows once it is there.
            const auto drawn = [] {
                // Samples every eighth pixel, enough for so large a block. The first page's 180
                // blue against 70 red passes the margin of 60; the second page's red and white
                // paper don't, so a page that is still blank or the wrong page isn't accepted.
                const QImage shot = QuickPreview::shared().grab().toImage();
                for (int y = 0; y < shot.height(); y += 8) {
                    for (int x = 0; x < shot.width(); x += 8) {
                        const QColor c = shot.pixelColor(x, y);
                        if (c.blue() > c.red() + 60)
                            return true;
                    }
                }
                return false;
            };
            QTRY_VERIFY(drawn());
            QVERIFY(QuickPreview::shared().grab().save(
                brindlet::test::artifactsPath(QStringLiteral("files-preview-pdf.png"))));
        }
        if (name.endsWith(u".png"))
            QVERIFY(QuickPreview::shared().grab().save(
                brindlet::test::artifactsPath(QStringLiteral("files-preview.png"))));
        // Moving keys belong to the item view: the preview passes them on, so the user can walk
        // through the items with the preview open. Space closes it.
        QTest::keyClick(&QuickPreview::shared(), Qt::Key_Down);
        QCOMPARE(keys, QStringList{QStringLiteral("Down")});
        QTest::keyClick(&QuickPreview::shared(), Qt::Key_Space);
        QVERIFY(!QuickPreview::isShowing());
        QCOMPARE(shown, (QList<bool>{true, false}));
    }

    // The preview grows out of the item's icon, unless motion is reduced or the icon is out of sight.
    void previewGrowsFromTheIcon_data() {
        QTest::addColumn<bool>("inSight");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("grows");
        QTest::newRow("from its icon") << true << false << true;
        QTest::newRow("less motion") << true << true << false;
        QTest::newRow("icon out of sight") << false << false << false;
    }
    void previewGrowsFromTheIcon() {
        QFETCH(bool, inSight);
        QFETCH(bool, reduceMotion);
        ManualClock clock;
        ThumbnailCache thumbnails;
        FilesColumnView view(thumbnails, clock);
        view.resize(300, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTemporaryDir folder;
        // The file is real because the preview reads it, and it is closed before the preview opens
        // so that its text is on disk. The list item gets the same path, which ties the preview to
        // the icon.
        const QString path = folder.filePath(QStringLiteral("notes.txt"));
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Hello");
        text.close();
        FileItem::Values values;
        values.path = path;
        values.name = QStringLiteral("notes.txt");
        view.showList({FileItem::make(values)}, {}, FileSortOrder{}, {}, {});
        // A path that isn't in the list has no icon on screen, so the owner below gets no
        // rectangle to grow from.
        const auto icon = view.iconOnScreen(inSight ? path : QStringLiteral("/f/gone.txt"));
        QCOMPARE(icon.has_value(), inSight);
        QuickPreview::Owner owner;
        owner.itemView = view.itemViewInUse();
        owner.from = icon;
        owner.reduceMotion = reduceMotion;
        QuickPreview::toggle({path}, owner);
        // The animation is found by its object name; that it is absent is how the test sees that
        // the preview opened at once.
        auto* grow =
            QuickPreview::shared().findChild<QPropertyAnimation*>(QStringLiteral("files.preview.grow"));
        QTEST(grow != nullptr, "grows");
        if (grow) {
            // The icon may be dereferenced here: the only table row that expects an animation is
            // one where the icon is in sight.
            QCOMPARE(grow->startValue().toRect(), *icon);
            QCOMPARE(grow->endValue().toRect().size(), QSize(720, 540));
        }
        QuickPreview::close();
        // The preview is closed before its animation has had time to end, yet it must have its
        // full size: it is one shared object, and a size left near the icon's would carry over to
        // the next opening.
        QCOMPARE(QuickPreview::shared().size(), QSize(720, 540));
    }

    void renameEditorEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("commits");
        // Each commit is noted as the text and whether Return ended the edit, so the list shows
        // the number of commits as well as their contents. Escape must give none.
        QTest::newRow("Return") << "return" << QStringList{"Summary.pdf true"};
        QTest::newRow("Escape") << "escape" << QStringList{};
        QTest::newRow("focus out") << "focus" << QStringList{"Summary.pdf false"};
    }
    void renameEditorEnds() {
        QFETCH(QString, how);
        QWidget host;
        host.resize(300, 100);
        auto* other = new QLineEdit(&host);
        other->move(0, 60);
        host.show();
        QPointer<RenameEditor> editor =
            new RenameEditor(QStringLiteral("Report.pdf"), QRect(100, 10, 80, 20), &host);
        // Only the name before the extension is selected, so typing at once replaces Report and
        // keeps .pdf.
        QCOMPARE(editor->selectedText(), QStringLiteral("Report"));
        QStringList commits;
        connect(editor, &RenameEditor::committed, editor, [&](const QString& text, bool byReturn) {
            commits << text + (byReturn ? QStringLiteral(" true") : QStringLiteral(" false"));
        });
        editor->setText(QStringLiteral("Summary.pdf"));
        if (how == QLatin1String("return"))
            QTest::keyClick(editor, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(editor, Qt::Key_Escape);
        else {
            // Sent directly to the editor because real focus changes depend on the window being
            // active.
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(editor, &out);
        }
        QTEST(commits, "commits");
        // The editor goes away by itself in all three cases. The QPointer turns null when that
        // happens, and the check is repeated because it may take a later turn of the event loop.
        QTRY_VERIFY(!editor);
    }

    void renameEditorGrows() {
        // The arguments are the starting width, the host's width and the text's width. Short text
        // never shrinks the editor below 80; text of 150 gets 16 more, 166; and the upper limit is
        // 300 - 8 = 292.
        QCOMPARE(RenameEditor::grownWidth(80, 300, 40), 80);
        QCOMPARE(RenameEditor::grownWidth(80, 300, 150), 166);
        QCOMPARE(RenameEditor::grownWidth(80, 300, 1000), 292);
    }

    // A drag resting on a folder item flashes it and opens it after the tabs' wait; moving to
    // another item starts the wait again, and leaving opens nothing.
    void aRestingDragSpringsAFolderOpen() {
        ManualClock clock;
        ThumbnailCache thumbnails;
        CopyingDelegate delegate;
        FilesColumnView view(thumbnails, clock);
        view.setDelegate(&delegate);
        view.resize(300, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.showIcons({file(QStringLiteral("Docs"), true), file(QStringLiteral("a.txt"))}, {}, 64);
        QSignalSpy sprung(&view, &FilesColumnView::springLoaded);
        QWidget* viewport = view.iconView()->viewport();
        FilesItemModel& model = view.iconView()->itemModel();
        const auto centre = [&](int row) {
            return view.iconView()->visualRect(model.index(row, 0)).center();
        };
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/elsewhere/x.txt"))});
        // No platform drag runs: the events are made by hand and sent to the viewport in the order
        // a real drag has, enter before move. The type is the event's last argument, so one helper
        // serves both.
        const auto move = [&](QEvent::Type type, const QPoint& at) {
            QDragMoveEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier, type);
            QCoreApplication::sendEvent(viewport, &event);
        };
        const auto look = [&](int row) {
            return FilesItemModel::DropLook(model.index(row, 0).data(FilesItemModel::dropTargetRole).toInt());
        };
        // Taken from the tab strip's constants and not written as a number, because folders are
        // meant to wait as long as tabs do.
        const double wait = HeaderTabStrip::springStepSeconds * HeaderTabStrip::springSteps;

        move(QEvent::DragEnter, centre(0));
        move(QEvent::DragMove, centre(0));
        QCOMPARE(view.springFolder(), std::optional(QStringLiteral("/f/Docs")));
        QCOMPARE(look(0), FilesItemModel::DropLook::target);
        clock.advance(wait - 0.25);
        QCOMPARE(sprung.count(), 0);
        // Item 1 is a plain file, which takes the look away from the folder and leaves nothing to
        // open.
        move(QEvent::DragMove, centre(1));
        QCOMPARE(view.springFolder(), std::nullopt);
        QCOMPARE(look(0), FilesItemModel::DropLook::none);
        move(QEvent::DragMove, centre(0));
        // The folder has now been rested on for twice the wait less half a second in all, but only
        // wait - 0.25 since the drag came back. That nothing opened shows the first rest wasn't
        // added; 0.3 more makes wait + 0.05 and opens it.
        clock.advance(wait - 0.25);
        QCOMPARE(sprung.count(), 0);
        QVERIFY(view.springBlink().pulses > 0);
        clock.advance(0.3);
        QCOMPARE(sprung.count(), 1);
        // The second value tells where the drag rested: false for an item, true for a path
        // segment.
        QCOMPARE(sprung.first(), (QVariantList{QStringLiteral("/f/Docs"), false}));
        QCOMPARE(view.springFolder(), std::nullopt);

        move(QEvent::DragMove, centre(0));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(viewport, &leave);
        // The whole wait passes after the drag has left; a timer still running would open the
        // folder a second time.
        clock.advance(wait);
        QCOMPARE(sprung.count(), 1);
        QCOMPARE(look(0), FilesItemModel::DropLook::none);
    }

    // Folder rows carry a triangle at their depth; a click on it asks for the folder, a click
    // elsewhere selects as usual.
    void listOutline() {
        ThumbnailCache thumbnails;
        FilesListView view(thumbnails);
        view.resize(420, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        FileItem::Values inner;
        inner.path = QStringLiteral("/f/Docs/Drafts");
        inner.name = QStringLiteral("Drafts");
        inner.isDirectory = true;
        FileItem::Values note;
        note.path = QStringLiteral("/f/Docs/Drafts/note.md");
        note.name = QStringLiteral("note.md");
        const QList<FileItem> rows{file(QStringLiteral("Docs"), true), FileItem::make(inner),
                                   FileItem::make(note), file(QStringLiteral("Music"), true),
                                   file(QStringLiteral("a.txt"))};
        // The set names the folders shown open and the map gives the depths. Docs, Music and a.txt
        // aren't in the map and count as depth 0. The rows come already in outline order; Music
        // isn't in the set and so is closed.
        view.showItems(
            rows, {}, FileSortOrder{}, {QStringLiteral("/f/Docs"), QStringLiteral("/f/Docs/Drafts")},
            {{QStringLiteral("/f/Docs/Drafts"), 1}, {QStringLiteral("/f/Docs/Drafts/note.md"), 2}});
        QSignalSpy toggled(&view, &FilesListView::outlineToggled);
        const auto cell = [&](int row) {
            return view.visualRect(view.itemModel().index(row, FilesItemModel::nameColumn));
        };
        // triangleFrame answers relative to the row, so the frame is moved to the cell's corner to
        // get a point in the viewport. The depth is passed separately so that a test can point at
        // a place where no triangle is.
        const auto triangle = [&](int row, int depth) {
            return FilesListView::triangleFrame(depth, cell(row).height())
                .translated(cell(row).topLeft())
                .center();
        };
        QCOMPARE(view.triangleAt(triangle(1, 1)), QStringLiteral("/f/Docs/Drafts"));
        QCOMPARE(view.triangleAt(triangle(2, 2)), QString()); // a file has none
        QCOMPARE(view.triangleAt(triangle(1, 0)), QString()); // the indent before it is no triangle
        // The description says what a click on the triangle would do: an open folder offers to
        // collapse, a closed one to expand.
        QCOMPARE(view.itemModel().index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Collapse Folder"));
        QCOMPARE(view.itemModel().index(3, 0).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Expand Folder"));
        QVERIFY(view.grab().save(brindlet::test::artifactsPath(QStringLiteral("files-outline.png"))));

        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, triangle(3, 0));
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.first().first().toString(), QStringLiteral("/f/Music"));
        // A click on the triangle is used up by it: the folder is asked for, but the row isn't
        // selected. The click on the middle of the cell does the opposite and leaves the count at
        // 1.
        QVERIFY(view.selectedPaths().isEmpty());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell(3).center());
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(view.selectedPaths(), QSet<QString>{QStringLiteral("/f/Music")});
        QVERIFY(
            view.grab().save(brindlet::test::artifactsPath(QStringLiteral("files-outline-selected.png"))));
    }

    // A drag resting on an earlier path segment highlights it, flashes it, then opens it.
    void aRestingDragFlashesThePathSegment() {
        ManualClock clock;
        ThumbnailCache thumbnails;
        CopyingDelegate delegate;
        FilesColumnView view(thumbnails, clock);
        view.setDelegate(&delegate);
        view.resize(300, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setPath(
            {{QStringLiteral("Files"), QStringLiteral("/s")}, {QStringLiteral("A"), QStringLiteral("/s/A")}});
        QSignalSpy sprung(&view, &FilesColumnView::springLoaded);
        PathBarView* bar = view.pathBar();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/elsewhere/x.txt"))});
        const auto move = [&](QEvent::Type type, int segment) {
            // The events go to the column view itself, not to the bar, so the button's centre is
            // mapped from the bar's coordinates to the view's.
            const QPoint at = bar->mapTo(&view, bar->buttons()[segment]->geometry().center());
            QDragMoveEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier, type);
            QCoreApplication::sendEvent(&view, &event);
        };
        move(QEvent::DragEnter, 1);
        move(QEvent::DragMove, 1);
        QCOMPARE(bar->dropIndex(), 1); // the folder shown takes drops but never springs
        move(QEvent::DragMove, 0);
        QCOMPARE(bar->dropIndex(), 0);
        QVERIFY(!bar->flashes());
        int flashes = 0;
        bool was = false;
        // The clock goes forward one step at a time because a flash is a state between steps that
        // one long advance would pass over. Only a change from off to on is counted, so a flash
        // lasting several steps counts once, and the loop ends as soon as the folder opens.
        for (int step = 0; step < HeaderTabStrip::springSteps && sprung.isEmpty(); ++step) {
            clock.advance(HeaderTabStrip::springStepSeconds);
            if (bar->flashes() && !was)
                ++flashes;
            was = bar->flashes();
        }
        QCOMPARE(flashes, 1); // the last step before it opens
        QCOMPARE(sprung.count(), 1);
        QCOMPARE(sprung.first(), (QVariantList{QStringLiteral("/s"), true}));
        QVERIFY(!bar->flashes());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&view, &leave);
        // -1 stands for no segment: leaving takes the highlight away.
        QCOMPARE(bar->dropIndex(), -1);
    }

    void pendingRenameOpensWhenTheItemAppears() {
        ThumbnailCache thumbnails;
        FilesIconView view(thumbnails);
        view.resize(300, 300);
        view.show();
        view.showItems({file(QStringLiteral("a"))}, {}, 64);
        // The item isn't shown yet, so the view has to remember the request. The same path in the
        // next list opens the editor, with no second call.
        view.beginRename(QStringLiteral("/f/untitled folder"), std::nullopt);
        QVERIFY(!view.findChild<RenameEditor*>());
        view.showItems({file(QStringLiteral("a")), file(QStringLiteral("untitled folder"))}, {}, 64);
        auto* editor = view.findChild<RenameEditor*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("untitled folder"));
        QCOMPARE(editor->objectName(), QStringLiteral("files.rename"));
    }

    // The width is the widest line's text; the lines are what shows under the icon.
    void iconNamesWrapAtWords_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("widest");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "a.txt"
                              << "a.txt" << QStringList{QStringLiteral("a.txt")};
        QTest::newRow("between words")
            << "Quarterly summary.pdf"
            << "summary.pdf" << QStringList{QStringLiteral("Quarterly"), QStringLiteral("summary.pdf")};
        QTest::newRow("inside a word too long")
            << "abcdefghijklmnop"
            << "abcdefghij" << QStringList{QStringLiteral("abcdefghij"), QStringLiteral("klmnop")};
    }
    void iconNamesWrapAtWords() {
        QFETCH(QString, name);
        QFETCH(QString, widest);
        const QFont font;
        // The room is measured from the expected widest line, so the test holds for any font; the
        // extra pixel keeps that line from being broken by a tight fit. In the last row ten
        // letters fit and the eleventh goes to the next line.
        const int width = QFontMetrics(font).horizontalAdvance(widest) + 1;
        QTEST(FilesIconView::nameLines(name, font, width), "lines");
    }

    // Names as the item draws them with the view's own font: whole lines inside the item, breaks
    // between words where there are any.
    void iconNamesFitTheirItems_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lineCount");
        for (const double scale : {1.0, 1.3}) {
            const QByteArray size = scale > 1 ? "larger: " : "standard: ";
            QTest::newRow(size + "short") << scale << "README.md" << 1;
            QTest::newRow(size + "picture") << scale << "holiday.png" << 1;
            QTest::newRow(size + "two words") << scale << "Quarterly summary of 2026.pdf" << 2;
            // Eight words are more than two lines hold, so the name is cut at two.
            QTest::newRow(size + "cut") << scale << "word word word word word word word word.txt" << 2;
        }
    }
    void iconNamesFitTheirItems() {
        QFETCH(double, scale);
        QFETCH(QString, name);
        QFETCH(int, lineCount);
        Scale textScale(scale);
        ThumbnailCache thumbnails;
        FilesIconView view(thumbnails);
        view.resize(400, 300);
        view.show();
        view.showItems({file(name)}, {}, 64);
        const QModelIndex index = view.itemModel().index(0, 0);
        const QFontMetrics metrics(view.font());
        // Uses the view's own font and name width, the same inputs as drawing, so the lines
        // checked are the lines shown.
        const QStringList lines = FilesIconView::nameLines(name, view.font(), view.nameWidth(index));
        QCOMPARE(lines.size(), lineCount);
        const QStringList words = name.split(u' ');
        for (const QString& line : lines) {
            QVERIFY2(metrics.horizontalAdvance(line) <= view.nameWidth(index), qPrintable(line));
            // A line ending in an ellipsis may be cut inside a word, and a name of one word has no
            // other place to break. In all other lines each part must be a whole word of the name.
            if (words.size() > 1 && !line.endsWith(u'…'))
                for (const QString& part : line.split(u' '))
                    QVERIFY2(words.contains(part), qPrintable(line));
        }
        const QRect frame = view.nameRect(index);
        QVERIFY(frame.height() >= int(lines.size()) * metrics.lineSpacing());
        QVERIFY(view.visualRect(index).contains(frame));
    }

    void longIconNamesShowTwoWholeLines() {
        ThumbnailCache thumbnails;
        FilesIconView view(thumbnails);
        view.resize(300, 300);
        view.show();
        const QString name = QStringLiteral("word word word word word word word word word word.txt");
        view.showItems({file(name)}, {}, 64);
        const QModelIndex index = view.itemModel().index(0, 0);
        const QFontMetrics metrics(view.font());
        const QStringList lines = FilesIconView::nameLines(name, view.font(), view.nameWidth(index));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].endsWith(u'…'));
        QVERIFY(metrics.horizontalAdvance(lines[1]) <= view.nameWidth(index));
        // Both lines whole, inside the item.
        const QRect frame = view.nameRect(index);
        // Exactly two line heights, so that the lower line isn't cut through.
        QCOMPARE(frame.height(), 2 * metrics.lineSpacing());
        QVERIFY(view.visualRect(index).contains(frame));

        view.beginRename(QStringLiteral("/f/") + name, std::nullopt);
        auto* editor = view.findChild<RenameEditor*>();
        QVERIFY(editor);
        // The editor has to cover the whole drawn name, or parts of the old text would show around
        // it.
        QVERIFY(editor->geometry().contains(frame));
        QImage image(view.viewport()->size(), QImage::Format_ARGB32);
        view.viewport()->render(&image);
        image.save(brindlet::test::artifactsPath(QStringLiteral("files-icon-two-lines-rename.png")));
        // Rendering the viewport includes its children, so the editor is removed before the second
        // picture to show the plain name.
        delete editor;
        view.viewport()->render(&image);
        image.save(brindlet::test::artifactsPath(QStringLiteral("files-icon-two-lines.png")));
    }
};

// The test class is declared in a .cpp, so its generated meta-object code has to be included here,
// after the class, for its slots to be found.
BRINDLET_TEST(TestFilesViews)
#include "tst_FilesViews.moc"
