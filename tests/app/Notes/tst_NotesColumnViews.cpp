/*
 * Qt Test cases for the notes column: which panes a given width shows, the sizes and texts of the
 * list's rows, and how the shown list answers the mouse. The first cases call static functions or
 * lay out a single view. The later ones write real notes through NotesColumn, star some of them
 * with the controller and then read the list back. Loading and the writing of favourites finish
 * later, so those cases wait with QTRY macros or futures before they compare. The drag case has
 * the most parts: it plays a small script against the list's viewport and checks the rows, the
 * signal and the stored favourites.
 */
#include "NotesColumnFixture.h"
#include "TestRegistry.h"

#include "app/Kit/BackToTop.h"
#include "app/Kit/BackToTopButton.h"
#include "app/Kit/FilesStateView.h"
#include "app/Look/Theme.h"
#include "app/Notes/NoteListEntry.h"
#include "app/Notes/NoteRowDelegate.h"
#include "app/Notes/SplitDividerView.h"

#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>

using namespace brindlet;
using namespace brindlet::test;

// Qt Test runs each private slot as a case. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row, so the column names and types in the
// two must agree.
class TestNotesColumnViews : public QObject {
    Q_OBJECT

private slots:
    // Width 520 is the lowest that gives the split. At 519 a wish for both panes is not enough,
    // and listAlone decides between the list and the editor. At 520 the split still needs
    // besideNote.
    void modeFollowsTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("besideNote");
        QTest::addColumn<bool>("listAlone");
        QTest::addColumn<int>("mode");
        QTest::newRow("519: the note alone") << 519 << true << false << int(NotesColumnView::Mode::editor);
        QTest::newRow("519, back to the list") << 519 << true << true << int(NotesColumnView::Mode::list);
        QTest::newRow("520: beside") << 520 << true << false << int(NotesColumnView::Mode::split);
        QTest::newRow("520, not beside") << 520 << false << false << int(NotesColumnView::Mode::editor);
    }
    void modeFollowsTheWidth() {
        QFETCH(int, width);
        QFETCH(bool, besideNote);
        QFETCH(bool, listAlone);
        QFETCH(int, mode);
        ManualClock clock;
        NoteEditorView* editor = new NoteEditorView(clock, [](NoteEditor&) { return new FakePage; });
        NotesColumnView view(editor);
        // The three answers are filled in by position, so swapping the last two would compile and
        // exchange listAlone with besideNote.
        view.inputs = {[] { return true; }, [=] { return listAlone; }, [=] { return besideNote; }};
        QSignalSpy changes(&view, &NotesColumnView::modeChanged);
        view.resize(width, 400);
        view.layoutNow();
        QCOMPARE(int(view.mode()), mode);
        // A second layout at the same width must not signal again. The view starts in list mode,
        // so ending there gives no modeChanged and ending in another mode gives exactly one.
        view.layoutNow();
        QCOMPARE(changes.count(), mode == int(NotesColumnView::Mode::list) ? 0 : 1);
        QCOMPARE(view.listView().isHidden(), mode == int(NotesColumnView::Mode::editor));
        QCOMPARE(view.divider().isHidden(), mode != int(NotesColumnView::Mode::split));
    }

    // The upper limit leaves 280 of the column to the rest: 520 - 280 = 240 and 700 - 280 = 420.
    // The lower limit of 170 wins when the two conflict: a 400 column would allow just 120, yet
    // 170 is expected.
    void listWidthIsClamped_data() {
        QTest::addColumn<double>("listWidth");
        QTest::addColumn<double>("columnWidth");
        QTest::addColumn<double>("shown");
        QTest::newRow("100 → 170") << 100.0 << 700.0 << 170.0;
        QTest::newRow("520 column, at most 240") << 300.0 << 520.0 << 240.0;
        QTest::newRow("700 column, at most 420") << 500.0 << 700.0 << 420.0;
        QTest::newRow("narrow column keeps 170") << 300.0 << 400.0 << 170.0;
    }
    void listWidthIsClamped() {
        QFETCH(double, listWidth);
        QFETCH(double, columnWidth);
        QFETCH(double, shown);
        QCOMPARE(NotesColumnView::clampedListWidth(listWidth, columnWidth), shown);
    }

    // Heights do not grow in step with the text scale: 63 at scale 1.0 becomes 76 at 1.3, where
    // plain multiplication would give about 82. Two preview lines add 30 at scale 1.0, and a third
    // adds 18 at 1.3.
    void rowHeights_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("height");
        QTest::newRow("standard") << 2 << 1.0 << 63;
        QTest::newRow("large") << 2 << 1.15 << 70;
        QTest::newRow("larger") << 2 << 1.3 << 76;
        QTest::newRow("no preview") << 0 << 1.0 << 33;
        QTest::newRow("larger, three lines") << 3 << 1.3 << 94;
    }
    void rowHeights() {
        QFETCH(int, lines);
        QFETCH(double, scale);
        QFETCH(int, height);
        QCOMPARE(NoteRowDelegate::rowHeight(lines, scale), height);
    }

    // With the match 40 characters into its line, the last 20 before it are kept behind an
    // ellipsis. At 30 the line is kept whole from its start. In both rows the snippet runs to the
    // end of the matching line and stops before "last".
    void snippets_data() {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("snippet");
        const QString before = QStringLiteral("0123456789");
        QTest::newRow("40 characters in")
            << 40 << QStringLiteral("…") + before + before + QStringLiteral("word end");
        QTest::newRow("30 characters in") << 30 << before + before + before + QStringLiteral("word end");
    }
    void snippets() {
        QFETCH(int, at);
        QFETCH(QString, snippet);
        // The line grows ten digits at a time, so "at" must be a multiple of ten for the match to
        // start exactly there.
        QString line;
        while (line.size() < at)
            line += QStringLiteral("0123456789");
        const QString text = QStringLiteral("Title\nsecond line\n") + line + QStringLiteral("word end\nlast");
        // The query is in capitals and the note is not, so this also covers matching without
        // regard to case. The snippet keeps the note's own spelling.
        QCOMPARE(NoteListEntry::snippet(text, SearchQuery(QStringLiteral("WORD"))),
                 std::optional<QString>(snippet));
        QCOMPARE(NoteListEntry::snippet(text, SearchQuery(QStringLiteral("absent"))), std::nullopt);
    }

    // The search takes a date text made for the shown list only while it still holds.
    void searchTakesKnownDatesWhileTheyHold_data() {
        QTest::addColumn<int>("modifiedLater");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same date, same day") << 0 << 0 << true;
        QTest::newRow("the note changed") << 1 << 0 << false;
        QTest::newRow("made another day") << 0 << 1 << false;
    }
    void searchTakesKnownDatesWhileTheyHold() {
        QFETCH(int, modifiedLater);
        QFETCH(int, daysAgo);
        QFETCH(bool, taken);
        const QDateTime now = QDateTime::currentDateTime();
        NoteSummary summary;
        summary.path = QStringLiteral("/notes/a.md");
        summary.title = QStringLiteral("Alpha");
        summary.text = QStringLiteral("Alpha");
        summary.searchText = SearchQuery::fold(summary.title + QLatin1Char('\n') + summary.text);
        summary.modified = now.addSecs(-60);
        // Known dates are keyed by file name, not by the full path. An entry holds the
        // modification time and the day it was made for, and both must still match. With
        // modifiedLater = 1 the entry is a second older than the note, and with daysAgo = 1 it was
        // made yesterday, so in either case the text has to be made afresh.
        const NoteListEntry::KnownDates known{{QStringLiteral("a.md"),
                                               {summary.modified.addSecs(-modifiedLater),
                                                now.date().addDays(-daysAgo), QStringLiteral("known")}}};
        const QList<NoteListEntry> rows =
            NoteListEntry::search({summary}, SearchQuery(QStringLiteral("alp")), {}, now, nullptr, known);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().date == QLatin1String("known"), taken);
    }

    void favouritesHaveALineUnderThem() {
        NotesColumn column;
        for (int i = 0; i < 8; ++i)
            QVERIFY(
                column.write(QStringLiteral("n%1.md").arg(i), QByteArray("Note ") + QByteArray::number(i)));
        column.start();
        QTRY_VERIFY(column.controller->library().isLoaded());
        // The names are starred out of alphabetical order, so the next comparison shows that
        // favourites keep the order in which they were starred.
        for (const char* name : {"n5.md", "n1.md", "n7.md"})
            column.controller->toggleFavorite(QString::fromLatin1(name));
        QTRY_COMPARE(column.rows().size(), 8);
        QCOMPARE(column.rows().mid(0, 3), (QStringList{"n5.md", "n1.md", "n7.md"}));
        QList<bool> bottoms;
        for (const NoteListEntry& entry : column.list().entries())
            bottoms.append(entry.groupBottom);
        // Only the last favourite, at index 2, carries the mark that ends the group.
        QCOMPARE(bottoms, (QList<bool>{false, false, true, false, false, false, false, false}));
        column.view().resize(400, 800);
        column.view().show();
        QVERIFY(column.list().groupLine());
        // The line lies on the last pixel row of the third favourite, hence the minus one: with
        // rows 60 high it is at y = 179.
        QCOMPARE(column.list().groupLine()->y(), 3 * column.list().rowHeight() - 1);
    }

    // Another note's star takes the date's place while the pointer is over its row; a favourite's
    // star is always there. The star says what a click does.
    void theStarShowsOnHover() {
        NotesColumn column;
        QVERIFY(column.write(QStringLiteral("a.md"), "Alpha"));
        QVERIFY(column.write(QStringLiteral("b.md"), "Beta"));
        column.startShown(400);
        column.controller->toggleFavorite(QStringLiteral("a.md"));
        QTRY_COMPARE(column.rows(), (QStringList{"a.md", "b.md"}));
        NotesListView& list = column.list();
        QVERIFY(QTest::qWaitForWindowExposed(list.window()));
        QWidget* port = list.viewport();
        // The rectangle is worked out afresh at each call from the row's current place, so it
        // follows the layout.
        const auto starOf = [&](int row) {
            return NoteRowDelegate::starRect(list.visualRect(list.model()->index(row, 0)),
                                             Theme::textScale());
        };
        const auto picture = [&](int row) { return port->grab(starOf(row)).toImage(); };
        // Both pictures are taken before the pointer is moved onto a row. They are the resting
        // state that the later pictures are compared with.
        const QImage favourite = picture(0);
        const QImage other = picture(1);
        // The pointer goes to x = 30 at the height of the star, because hovering anywhere on the
        // row should be enough. The repaint may come later, so the changed picture is waited for.
        QTest::mouseMove(port, QPoint(30, starOf(1).center().y()));
        QTRY_VERIFY(picture(1) != other);
        QCOMPARE(picture(0), favourite);
        QTest::mouseMove(port, QPoint(30, starOf(0).center().y()));
        QTRY_COMPARE(picture(1), other);
        QCOMPARE(picture(0), favourite);

        for (const auto& [row, tip] :
             {std::pair{0, "Remove from Favorites"}, std::pair{1, "Add to Favorites"}}) {
            const QPoint at = starOf(row).center();
            // Sending the help event directly avoids waiting for the tooltip delay. It needs the
            // position in the viewport's coordinates as well as the global one.
            QHelpEvent help(QEvent::ToolTip, at, port->mapToGlobal(at));
            QCoreApplication::sendEvent(port, &help);
            QCOMPARE(QToolTip::text(), QString::fromLatin1(tip));
        }
    }

    // A press on a favourite, scripted: "press <row>", "move <x> <y>", "release", "escape",
    // "rebuild". A move's x is points from the press or "beside" (3 points right of the list); its
    // y is rows from the press, points ("4pt") or "below" (41 points under the list).
    void favouritesAreReorderedByDragging_data() {
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("draggedOut");
        QTest::addColumn<double>("pictureTop"); // rows; NaN: not looked at
        const QStringList three{"c.md", "a.md", "e.md"};
        const QStringList moved{"a.md", "c.md", "e.md"};
        // NaN marks the rows of the table that do not check the lifted picture, since 0 and
        // negative tops are possible positions.
        const double unseen = qQNaN();
        QTest::newRow("4 points is a click")
            << three << QStringList{"press 1", "move 0 4pt", "release"} << three << three << "a.md"
            << "" << unseen;
        QTest::newRow("another slot")
            << three << QStringList{"press 0", "move 0 0.7", "release"} << moved << moved << ""
            << "" << unseen;
        QTest::newRow("escape") << three << QStringList{"press 0", "move 0 0.7", "escape"} << three << three
                                << ""
                                << "" << unseen;
        QTest::newRow("its own slot")
            << three << QStringList{"press 0", "move 0 0.7", "move 0 0", "release"} << three << three << ""
            << "" << unseen;
        // The pointer is 3.5 rows down, but the picture stops half a row past the last slot: that
        // slot's top is 2, so 2.5. Dragging the third favourite up by 3 would put it at -1 and is
        // held at -0.5 in the same way. Both scripts end while the button is still down, so "rows"
        // is the order during the drag and "stored" the unchanged one.
        QTest::newRow("held half a row below the group")
            << three << QStringList{"press 0", "move 0 3.5"} << QStringList{"a.md", "e.md"} << three << ""
            << "" << 2.5;
        QTest::newRow("held half a row above the group")
            << three << QStringList{"press 2", "move 0 -3"} << QStringList{"e.md", "c.md"} << three << ""
            << "" << -0.5;
        // The first move already shifts the rows, so leaving the list must also put them back
        // before draggedOut names the note.
        QTest::newRow("3 points beside")
            << three << QStringList{"press 1", "move 0 0.7", "move beside 0.7"} << three << three << ""
            << "a.md" << unseen;
        QTest::newRow("41 points below")
            << three << QStringList{"press 0", "move 0 below"} << three << three << ""
            << "c.md" << unseen;
        QTest::newRow("a rebuild waits for the landing")
            << three << QStringList{"press 0", "move 0 0.7", "rebuild", "move 0 0", "release"} << three
            << three << ""
            << "" << unseen;
        // With a single favourite there is no other slot to go to. The same 0.7 row move that
        // reorders three favourites here opens the note and reports it as dragged out.
        QTest::newRow("one favourite: the list takes the press")
            << QStringList{"c.md"} << QStringList{"press 0", "move 0 0.7", "release"} << QStringList{"c.md"}
            << QStringList{"c.md"} << "c.md"
            << "c.md" << unseen;
    }
    void favouritesAreReorderedByDragging() {
        QFETCH(QStringList, favorites);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, stored);
        QFETCH(QString, opened);
        QFETCH(QString, draggedOut);
        QFETCH(double, pictureTop);
        NotesColumn column;
        for (const char* name : {"a.md", "b.md", "c.md", "d.md", "e.md"})
            QVERIFY(column.write(QString::fromLatin1(name), name));
        column.startShown();
        for (const QString& name : favorites)
            column.controller->toggleFavorite(name);
        QTRY_COMPARE(column.rows().mid(0, favorites.size()), favorites);
        NotesLibrary& library = column.controller->library();
        const QFuture<void> written = library.favoritesWritten();
        // The starring above must have reached the disk before the file is read, or the bytes kept
        // for the later comparison would be from too early a state.
        QVERIFY(QTest::qWaitFor([&] { return written.isFinished(); }));
        const QString file = column.note(NoteFavorites::fileName);
        const QByteArray before = readFile(file);
        NotesListView& list = column.list();
        QWidget* port = list.viewport();
        QSignalSpy out(&list, &NotesListView::draggedOut);
        const int h = list.rowHeight();
        const QList<NoteListEntry> shown = list.entries();
        QPoint press;
        QPoint at;
        // Stays at -1 unless a "rebuild" step runs, which tells the end of the test whether to
        // look for the shorter list.
        int reloads = -1;
        for (const QString& step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            if (words[0] == QLatin1String("press")) {
                // The press lands in the middle of the row: with rows 60 high, row 1 is pressed at
                // y = 90. "at" follows the pointer from here, so that a release happens where the
                // last move ended.
                press = at = QPoint(40, words[1].toInt() * h + h / 2);
                QTest::mousePress(port, Qt::LeftButton, {}, press);
            } else if (words[0] == QLatin1String("move")) {
                const int x =
                    words[1] == QLatin1String("beside") ? port->width() + 3 : press.x() + words[1].toInt();
                const QString& y = words[2];
                // A plain number is a count of rows and is rounded to whole points: with rows 60
                // high, "0.7" moves 42 points from the press. The two word forms must be tried
                // first, since they are not numbers.
                at = QPoint(x, y == QLatin1String("below") ? port->height() + 41
                               : y.endsWith(QLatin1String("pt"))
                                   ? press.y() + y.chopped(2).toInt()
                                   : press.y() + int(std::lround(y.toDouble() * h)));
                QTest::mouseMove(port, at);
            } else if (words[0] == QLatin1String("release")) {
                QTest::mouseRelease(port, Qt::LeftButton, {}, at);
            } else if (words[0] == QLatin1String("escape")) {
                QTest::keyClick(&list, Qt::Key_Escape);
            } else if (words[0] == QLatin1String("rebuild")) {
                reloads = list.reloads();
                // The new list is one entry shorter, four instead of five, so it can be told apart
                // once it is shown. While the favourite is held the reload count must not change.
                QList<NoteListEntry> fewer = shown;
                fewer.removeLast();
                list.show(fewer, std::nullopt, list.previewLines());
                QCOMPARE(list.reloads(), reloads);
            }
        }
        // Compared before any clean-up, so a script without a release is judged in the middle of
        // its drag. Only as many leading rows as the table names are looked at.
        QCOMPARE(column.rows().mid(0, rows.size()), rows);
        if (!qIsNaN(pictureTop)) {
            QVERIFY(list.liftedPicture());
            QCOMPARE(list.liftedPicture()->y(), int(std::lround(pictureTop * h)));
            QTest::keyClick(&list, Qt::Key_Escape);
        }
        // Scripts that end otherwise leave the button down. Releasing it here lets the next check
        // require that no press, picture or dragged favourite remains.
        if (steps.last() != QLatin1String("release"))
            QTest::mouseRelease(port, Qt::LeftButton, {}, at);
        QVERIFY(!list.isPressing() && !list.liftedPicture() && !list.draggedFavorite());
        QCOMPARE(out.size(), draggedOut.isEmpty() ? 0 : 1);
        if (!draggedOut.isEmpty())
            QCOMPARE(out[0][0].toString(), draggedOut);
        if (!opened.isEmpty())
            QTRY_COMPARE(column.openName(), opened);
        // The rows shown during the drag came after the landing.
        if (reloads >= 0)
            QCOMPARE(list.entries().size(), 4);
        const QFuture<void> storedNow = library.favoritesWritten();
        QVERIFY(QTest::qWaitFor([&] { return storedNow.isFinished(); }));
        QCOMPARE(library.favorites().names, stored);
        // When the order should be as before, the file must be the same byte for byte. Otherwise
        // it is parsed, and its names must match the new order.
        if (stored == favorites)
            QCOMPARE(readFile(file), before);
        else
            QCOMPARE(NoteFavorites::fromData(readFile(file)).names, stored);
    }

    void backToTopShowsBelowEightyPoints() {
        NotesColumn column;
        for (int i = 0; i < 12; ++i)
            QVERIFY(column.write(QStringLiteral("n%1.md").arg(i), "Note"));
        column.startShown(400, 300);
        QTRY_COMPARE(column.rows().size(), 12);
        NotesListView& list = column.list();
        // Without animation the press further down scrolls to the top at once, so the value can be
        // compared without waiting.
        list.backToTop().mayAnimate = [] { return false; };
        BackToTopButton* button = list.findChild<BackToTopButton*>(QStringLiteral("backToTop"));
        QVERIFY(button);
        QVERIFY(button->isHidden());
        // The rows' heights reach the scroll range after a layout pass.
        QTRY_VERIFY(list.verticalScrollBar()->maximum() > 81);
        // 80 is the last position without the button and 81 the first with it. A scroll bar limits
        // its value to its maximum, which is why the range had to exceed 81 first.
        list.verticalScrollBar()->setValue(80);
        QVERIFY(button->isHidden());
        list.verticalScrollBar()->setValue(81);
        QVERIFY(button->isVisible());
        QCOMPARE(button->y(), list.viewport()->y() + 8);
        // The press alone has to scroll back; no release is sent.
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        QVERIFY(button->isHidden());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its .moc must be included here, after the
// definition.
BRINDLET_TEST(TestNotesColumnViews)
#include "tst_NotesColumnViews.moc"
