/*
 * Drives four small Qt widgets, a name conflict prompt, a search bar, a folder state view and a
 * status line, and checks both their exact pixel layout and the answers they send back. Each test
 * slot builds its own widget on the stack, shows it, sends synthetic keys or clicks, and then
 * compares counters or lists filled by lambdas that capture locals by reference. Two checks need
 * no widget at all: the state view's static functions take sizes or paths and return frames or
 * text. Slots ending in _data fill a table, and Qt Test runs the slot of the same name once for
 * every row.
 */
#include "TestRegistry.h"
#include "app/Files/ConflictPromptView.h"
#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/FilesStateView.h"
#include "app/Kit/FilesStatusLine.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace brindlet;

// Lets Measures travel as a column of the stateLayout table. The macro specialises a Qt template,
// so it has to stand outside any namespace.
Q_DECLARE_METATYPE(FilesStateView::Measures)

namespace {

using Frame = std::optional<QRect>;

// Passed as the last argument of arrange for the whole stateLayout table, so the compact row keeps
// its title. The opposite answer has its own test, compactTitleHidesWhenItsWordsDoNotFit.
bool fitsAlways(int) {
    return true;
}

} // namespace

class TestFilesSmallViews : public QObject {
    Q_OBJECT

private slots:
    // The enum is stored as int so that the column needs no metatype of its own; the test casts
    // its result the same way before comparing.
    void conflictAnswers_data() {
        QTest::addColumn<bool>("moreMayFollow");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("press"); // a button's object name, or a key
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("all");
        QTest::newRow("one conflict, Replace")
            << false << false << "conflict.replace" << int(ConflictChoice::replace) << false;
        QTest::newRow("more follow, ticked, Replace")
            << true << true << "conflict.replace" << int(ConflictChoice::replace) << true;
        QTest::newRow("Return skips") << true << false << "Return" << int(ConflictChoice::skip) << false;
        QTest::newRow("Escape stops") << false << false << "Escape" << int(ConflictChoice::stop) << false;
    }
    // Plays one answer per row and expects the callback to run exactly once, with the choice and
    // the state of the check box.
    void conflictAnswers() {
        QFETCH(bool, moreMayFollow);
        QFETCH(QString, press);
        QList<std::pair<ConflictChoice, bool>> answers;
        ConflictPromptView prompt(NameConflict{QStringLiteral("Report.pdf"),
                                               QStringLiteral("/home/u/Documents"), false, moreMayFollow},
                                  [&](ConflictChoice choice, bool all) {
                                      answers.append({choice, all});
                                  });
        prompt.resize(320, prompt.fittingHeight(320));
        prompt.show();
        // The message names only the last part of the folder path: /home/u/Documents becomes
        // “Documents”.
        QCOMPARE(prompt.message(), QStringLiteral("An item named “Report.pdf” already exists in “Documents”. "
                                                  "Replace it? The one there goes to the Trash."));
        // isVisibleTo asks whether the box would show if the prompt did, so the result doesn't
        // depend on the window really being on screen. The box is offered only when more conflicts
        // may follow.
        QCOMPARE(prompt.applyToAll()->isVisibleTo(&prompt), moreMayFollow);
        QFETCH(bool, tick);
        prompt.applyToAll()->setChecked(tick);
        prompt.defaultButton()->setFocus();
        // Only these two words mean keys; any other value is looked up as a button's object name,
        // so a new row must use a name that exists in the prompt.
        if (press == QLatin1String("Return"))
            QTest::keyClick(prompt.defaultButton(), Qt::Key_Return);
        else if (press == QLatin1String("Escape"))
            QTest::keyClick(prompt.defaultButton(), Qt::Key_Escape);
        else
            QTest::mouseClick(prompt.findChild<QPushButton*>(press), Qt::LeftButton);
        // A failed comparison leaves the slot here, so first() below is never called on an empty
        // list.
        QCOMPARE(answers.size(), 1);
        QFETCH(int, choice);
        QCOMPARE(int(answers.first().first), choice);
        QTEST(answers.first().second, "all");
    }

    // Checks both sides of the exact width at which the buttons change from a row to a stack. No
    // answer is given here, so the callback can stay empty.
    void conflictButtonsInARowOrStacked() {
        ConflictPromptView prompt(NameConflict{QStringLiteral("a"), QStringLiteral("/f"), false, true}, {});
        int sum = 0;
        for (const QPushButton* button : prompt.buttons())
            sum += button->sizeHint().width();
        // The narrowest width that still gives a row. Margins of 12 at both sides and two gaps of
        // 6 take 36, which leaves 4 to spare; one pixel less and the buttons stack.
        const int row = sum + 40;
        prompt.resize(row, prompt.fittingHeight(row));
        prompt.show();
        const auto& b = prompt.buttons();
        // QRect::right() is x + width - 1, hence the + 1 to get the true edge. The row is aligned
        // to the right, so the checks run from the last button back to the first.
        QCOMPARE(b[2]->geometry().right() + 1, row - 12);
        QCOMPARE(b[1]->geometry().right() + 1, b[2]->x() - 6);
        QCOMPARE(b[0]->geometry().right() + 1, b[1]->x() - 6);
        QCOMPARE(b[0]->y(), b[2]->y());
        const int rowHeight = prompt.fittingHeight(row);
        const int stackedHeight = prompt.fittingHeight(row - 1);
        // The stack takes 3 * 26 + 12 = 90 where the row takes 36, so the prompt grows by 54.
        QCOMPARE(stackedHeight - rowHeight, 3 * 26 + 12 - 36);
        prompt.resize(row - 1, stackedHeight);
        // Stacked buttons are 22 high at steps of 26, leaving 4 between them, and fill the width
        // less 12 at each side.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(b[i]->geometry(), QRect(12, b[0]->y() + 26 * i, row - 1 - 24, 22));
    }

    void escapeClearsThenEnds() {
        FilesSearchBar bar;
        QStringList changes;
        int ends = 0;
        QObject::connect(&bar, &FilesSearchBar::textChanged, [&](const QString& text) { changes << text; });
        QObject::connect(&bar, &FilesSearchBar::ended, [&] { ++ends; });
        bar.show();
        bar.field()->setFocus();
        QTest::keyClicks(bar.field(), QStringLiteral("ab"));
        // Typing has already reported its own changes; dropping them leaves only what Escape
        // causes.
        changes.clear();
        QTest::keyClick(bar.field(), Qt::Key_Escape);
        // The first Escape empties the field and reports that once, without ending the search. The
        // second finds the field empty, so it ends the search and reports no further text change.
        QCOMPARE(changes, QStringList{QString()});
        QCOMPARE(ends, 0);
        QTest::keyClick(bar.field(), Qt::Key_Escape);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(ends, 1);
    }

    // The last column tells what the bar does by itself when the owner declines the command: only
    // Return and Down leave the field.
    void commandsGoToTheOwnerFirst_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("movesOut");
        QTest::newRow("Up") << int(Qt::Key_Up) << int(FilesSearchBar::Command::moveUp) << false;
        QTest::newRow("Left") << int(Qt::Key_Left) << int(FilesSearchBar::Command::moveLeft) << false;
        QTest::newRow("Right") << int(Qt::Key_Right) << int(FilesSearchBar::Command::moveRight) << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(FilesSearchBar::Command::insertTab) << false;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(FilesSearchBar::Command::insertNewline) << true;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(FilesSearchBar::Command::moveDown) << true;
    }
    void commandsGoToTheOwnerFirst() {
        QFETCH(int, key);
        QFETCH(int, command);
        QFETCH(bool, movesOut);
        FilesSearchBar bar;
        QList<int> offered;
        int movedOut = 0;
        // Captured by reference, so changing it later alters the answer of the callback already
        // installed.
        bool handle = true;
        bar.takeCommand = [&](FilesSearchBar::Command c) {
            offered << int(c);
            return handle;
        };
        QObject::connect(&bar, &FilesSearchBar::movedOut, [&] { ++movedOut; });
        bar.show();
        QTest::keyClick(bar.field(), Qt::Key(key));
        QCOMPARE(offered, QList<int>{command});
        // The owner took the command, so even Return and Down must not move out. The same key is
        // then pressed again with the owner declining.
        QCOMPARE(movedOut, 0);
        handle = false;
        QTest::keyClick(bar.field(), Qt::Key(key));
        QCOMPARE(movedOut, movesOut ? 1 : 0);
    }

    void fieldFrame() {
        FilesSearchBar bar;
        bar.resize(300, FilesSearchBar::preferredHeight());
        bar.show();
        // The field keeps 8 free at each side, 300 - 16 = 284, and starts 4 from the top.
        QCOMPARE(bar.field()->geometry(), QRect(8, 4, 284, 22));
        QCOMPARE(bar.field()->objectName(), QStringLiteral("files.search"));
    }

    // An empty Frame means the part is not shown. Blocks are centred, so changing one height or
    // gap shifts every y in its row.
    void stateLayout_data() {
        QTest::addColumn<FilesStateView::Measures>("measures");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("offers");
        QTest::addColumn<Frame>("symbol");
        QTest::addColumn<Frame>("title");
        QTest::addColumn<Frame>("detail");
        QTest::addColumn<Frame>("locate");
        QTest::addColumn<Frame>("remove");
        QTest::addColumn<Frame>("more");
        // As the frames below show, 16 and 14 are the heights of title and detail, 70 and 90 the
        // widths of the two buttons, and 100 yields a compact title 102 wide.
        const FilesStateView::Measures missing{16, 14, 70, 90, 100};
        const Frame none;
        // Heights and gaps add up to 32 + 8 + 16 + 4 + 14 + 10 + 22 = 106, so the block starts at
        // (400 - 106) / 2 = 147. The buttons take 70 + 8 + 90 = 168 and start at (300 - 168) / 2 =
        // 66.
        QTest::newRow("side by side")
            << missing << QSize(300, 400) << true << Frame({0, 147, 300, 32}) << Frame({8, 187, 284, 16})
            << Frame({8, 207, 284, 14}) << Frame({66, 231, 70, 22}) << Frame({144, 231, 90, 22}) << none;
        // The second button goes 6 below the first, which makes the block 28 higher, 134 in all,
        // and moves its top to 133. Each button is centred by its own width.
        QTest::newRow("stacked under 200")
            << missing << QSize(180, 400) << true << Frame({0, 133, 180, 32}) << Frame({8, 173, 164, 16})
            << Frame({8, 193, 164, 14}) << Frame({55, 217, 70, 22}) << Frame({45, 245, 90, 22}) << none;
        // Symbol and detail give way first. Title, a gap of 10 and the buttons make 48, centred in
        // 60 from y = 6.
        QTest::newRow("too low for the block")
            << missing << QSize(300, 60) << true << none << Frame({8, 6, 284, 16}) << none
            << Frame({66, 32, 70, 22}) << Frame({144, 32, 90, 22}) << none;
        // Title and the single menu button share one line: 102 + 6 + 24 = 132, centred in 300 from
        // x = 84.
        QTest::newRow("compact row") << missing << QSize(300, 40) << true << none << Frame({84, 12, 102, 16})
                                     << none << none << none << Frame({192, 9, 24, 22});
        // Neither button fits in 180 even when stacked, so one 24 wide menu button replaces both,
        // at (180 - 24) / 2 = 78.
        QTest::newRow("buttons too wide")
            << FilesStateView::Measures{16, 14, 200, 200, 100} << QSize(180, 400) << true
            << Frame({0, 147, 180, 32}) << Frame({8, 187, 164, 16}) << Frame({8, 207, 164, 14}) << none
            << none << Frame({78, 231, 24, 22});
        // Without detail and buttons the block is 32 + 8 + 16 = 56 high and starts at 172.
        QTest::newRow("empty") << FilesStateView::Measures{16, 0, 70, 90, 100} << QSize(300, 400) << false
                               << Frame({0, 172, 300, 32}) << Frame({8, 212, 284, 16}) << none << none << none
                               << none;
    }
    void stateLayout() {
        QFETCH(FilesStateView::Measures, measures);
        QFETCH(QSize, size);
        QFETCH(bool, offers);
        const auto a = FilesStateView::arrange(measures, size.width(), size.height(), offers, fitsAlways);
        QTEST(a.symbol, "symbol");
        QTEST(a.title, "title");
        QTEST(a.detail, "detail");
        QTEST(a.locate, "locate");
        QTEST(a.remove, "remove");
        QTEST(a.more, "more");
    }

    // Same measures and size as the "compact row" case, but the callback refuses the title; the
    // menu button has to remain, as it is the only way to the two choices.
    void compactTitleHidesWhenItsWordsDoNotFit() {
        const auto a =
            FilesStateView::arrange({16, 14, 70, 90, 100}, 300, 40, true, [](int) { return false; });
        QVERIFY(!a.title);
        QVERIFY(a.more);
    }

    void missingShowsThePathAndBothChoices() {
        FilesStateView view;
        int located = 0;
        int removed = 0;
        QObject::connect(&view, &FilesStateView::locateRequested, [&] { ++located; });
        QObject::connect(&view, &FilesStateView::removeRequested, [&] { ++removed; });
        view.resize(300, 400);
        // isVisible() is false for children of a hidden parent, so the view must be shown before
        // the visibility checks below.
        view.show();
        view.showMissing(QStringLiteral("/nowhere/Projects"), QStringLiteral("Remove Tab"));
        QCOMPARE(view.titleLabel()->text(), QStringLiteral("Folder not found"));
        QCOMPARE(view.detailLabel()->toolTip(), QStringLiteral("/nowhere/Projects"));
        QCOMPARE(view.symbolName(), QStringLiteral("questionmark.folder"));
        QVERIFY(view.locateButton()->isVisible());
        QVERIFY(!view.moreButton()->isVisible());
        QTest::mouseClick(view.locateButton(), Qt::LeftButton);
        QTest::mouseClick(view.removeButton(), Qt::LeftButton);
        // The menu can be had even while its button is hidden. Its second action is the removal,
        // so removed reaches 2: one from the button and one from here.
        const auto menu = view.moreMenu();
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(1)->trigger();
        QCOMPARE(located, 1);
        QCOMPARE(removed, 2);
        // Switching the same view from missing to empty must also hide what the earlier state had
        // shown.
        view.showEmpty(QStringLiteral("No matches"), true);
        QCOMPARE(view.symbolName(), QStringLiteral("magnifyingglass"));
        QVERIFY(!view.locateButton()->isVisible());
        QVERIFY(!view.detailLabel()->isVisible());
    }

    void friendlyPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("friendly");
        // This path lies inside home as well, so the own folder has to be tested before home;
        // otherwise it would come out as ~/.local/share/Brindlet/Shelf/a.
        QTest::newRow("own folder") << "/home/ann/.local/share/Brindlet/Shelf/a"
                                    << QStringLiteral("In Brindlet’s own folder: Shelf/a");
        QTest::newRow("inside home") << "/home/ann/Documents"
                                     << "~/Documents";
        QTest::newRow("home itself") << "/home/ann"
                                     << "/home/ann";
        // Home must match as a whole path component. A bare prefix test would turn this into ~a/x.
        QTest::newRow("similar prefix") << "/home/anna/x"
                                        << "/home/anna/x";
        QTest::newRow("elsewhere") << "/srv/data"
                                   << "/srv/data";
    }
    void friendlyPaths() {
        QFETCH(QString, path);
        QTEST(FilesStateView::friendly(path, QStringLiteral("/home/ann"),
                                       QStringLiteral("/home/ann/.local/share/Brindlet")),
              "friendly");
    }

    void statusLineHeights() {
        FilesStatusLine line;
        line.resize(300, 24);
        line.show();
        // With no text the line still keeps its least height of 24.
        line.configure(QString(), false, false);
        QCOMPARE(line.fittingHeight(300), 24);
        line.configure(QStringLiteral("Copying…"), false, true);
        // Beside the spinner the label starts at 28 and ends 8 before the right edge: 28 + 264 =
        // 292.
        QCOMPARE(line.label()->width(), 264);
        QCOMPARE(line.label()->x(), 28);
        QVERIFY(line.spinner()->isVisible());
        line.configure(QStringLiteral("Report.pdf could not be moved because ").repeated(8), true, false);
        QVERIFY(!line.spinner()->isVisible());
        // Long text makes the line grow, but to no more than 54 however often the phrase repeats
        // here.
        QVERIFY(line.fittingHeight(300) > 24);
        QVERIFY(line.fittingHeight(300) <= 54);
        QCOMPARE(line.accessibleName(), line.label()->text());
    }

    // Uses one line for both states, so the click is shown to follow the latest configure call and
    // not the first.
    void onlyAnErrorDismisses() {
        FilesStatusLine line;
        int dismissed = 0;
        QObject::connect(&line, &FilesStatusLine::dismissRequested, [&] { ++dismissed; });
        line.resize(300, 30);
        line.show();
        line.configure(QStringLiteral("Moving…"), false, true);
        QTest::mouseClick(&line, Qt::LeftButton);
        QCOMPARE(dismissed, 0);
        line.configure(QStringLiteral("Could not move"), true, false);
        QTest::mouseClick(&line, Qt::LeftButton);
        QCOMPARE(dismissed, 1);
    }
};

// The class has Q_OBJECT in a .cpp, so the moc output is included below, after the full class
// definition it depends on.
BRINDLET_TEST(TestFilesSmallViews)
#include "tst_FilesSmallViews.moc"
