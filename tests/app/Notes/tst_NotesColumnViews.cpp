#include "NotesColumnFixture.h"
#include "TestRegistry.h"

#include "app/Files/FilesStateView.h"
#include "app/Look/BackToTop.h"
#include "app/Look/BackToTopButton.h"
#include "app/Look/Theme.h"
#include "app/Notes/NoteListEntry.h"
#include "app/Notes/NoteRowDelegate.h"
#include "app/Notes/SplitDividerView.h"

#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolTip>

using namespace brindlet;
using namespace brindlet::test;

class TestNotesColumnViews : public QObject {
    Q_OBJECT

private slots:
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
        view.inputs = {[] { return true; }, [=] { return listAlone; }, [=] { return besideNote; }};
        int changes = 0;
        view.onModeChange = [&] { ++changes; };
        view.resize(width, 400);
        view.layoutNow();
        QCOMPARE(int(view.mode()), mode);
        view.layoutNow();
        QCOMPARE(changes, mode == int(NotesColumnView::Mode::list) ? 0 : 1);
        QCOMPARE(view.listView().isHidden(), mode == int(NotesColumnView::Mode::editor));
        QCOMPARE(view.divider().isHidden(), mode != int(NotesColumnView::Mode::split));
    }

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
        QString line;
        while (line.size() < at)
            line += QStringLiteral("0123456789");
        const QString text = QStringLiteral("Title\nsecond line\n") + line + QStringLiteral("word end\nlast");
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
        for (const char* name : {"n5.md", "n1.md", "n7.md"})
            column.controller->toggleFavorite(QString::fromLatin1(name));
        QTRY_COMPARE(column.rows().size(), 8);
        QCOMPARE(column.rows().mid(0, 3), (QStringList{"n5.md", "n1.md", "n7.md"}));
        QList<bool> bottoms;
        for (const NoteListEntry& entry : column.list().entries())
            bottoms.append(entry.groupBottom);
        QCOMPARE(bottoms, (QList<bool>{false, false, true, false, false, false, false, false}));
        column.view().resize(400, 800);
        column.view().show();
        QVERIFY(column.list().groupLine());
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
        const auto starOf = [&](int row) {
            return NoteRowDelegate::starRect(list.visualRect(list.model()->index(row, 0)),
                                             Theme::textScale());
        };
        const auto picture = [&](int row) { return port->grab(starOf(row)).toImage(); };
        const QImage favourite = picture(0);
        const QImage other = picture(1);
        QTest::mouseMove(port, QPoint(30, starOf(1).center().y()));
        QTRY_VERIFY(picture(1) != other);
        QCOMPARE(picture(0), favourite);
        QTest::mouseMove(port, QPoint(30, starOf(0).center().y()));
        QTRY_COMPARE(picture(1), other);
        QCOMPARE(picture(0), favourite);

        for (const auto& [row, tip] :
             {std::pair{0, "Remove from Favorites"}, std::pair{1, "Add to Favorites"}}) {
            const QPoint at = starOf(row).center();
            QHelpEvent help(QEvent::ToolTip, at, port->mapToGlobal(at));
            QCoreApplication::sendEvent(port, &help);
            QCOMPARE(QToolTip::text(), QString::fromLatin1(tip));
        }
    }

    void backToTopShowsBelowEightyPoints() {
        NotesColumn column;
        for (int i = 0; i < 12; ++i)
            QVERIFY(column.write(QStringLiteral("n%1.md").arg(i), "Note"));
        column.startShown(400, 300);
        QTRY_COMPARE(column.rows().size(), 12);
        NotesListView& list = column.list();
        list.backToTop().mayAnimate = [] { return false; };
        BackToTopButton* button = list.findChild<BackToTopButton*>(QStringLiteral("backToTop"));
        QVERIFY(button);
        QVERIFY(button->isHidden());
        // The rows' heights reach the scroll range after a layout pass.
        QTRY_VERIFY(list.verticalScrollBar()->maximum() > 81);
        list.verticalScrollBar()->setValue(80);
        QVERIFY(button->isHidden());
        list.verticalScrollBar()->setValue(81);
        QVERIFY(button->isVisible());
        QCOMPARE(button->y(), list.viewport()->y() + 8);
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        QVERIFY(button->isHidden());
    }
};

BRINDLET_TEST(TestNotesColumnViews)
#include "tst_NotesColumnViews.moc"
