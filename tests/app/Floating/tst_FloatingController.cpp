/*
 * Columns are floated out of the panel and docked back, and the tests check the three places that
 * have to agree: the windows, the layout tree and the saved settings. The settings hold the
 * entries of floating columns and, apart from them, a memory of earlier frames and of the layout a
 * column left. A float goes through the controller, or through an entry written to the settings
 * and picked up by a refresh. Frames have y growing upwards, so a window's upper edge is y plus
 * height.
 */
#include "FloatingFixture.h"
#include "TestRegistry.h"
#include "app/Look/Theme.h"

#include <QRegularExpression>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

class TestFloatingController : public QObject {
    Q_OBJECT

private slots:
    // Floating remembers the layout from before the column left, and docking brings exactly that
    // back. The window's last frame is remembered too and used the next time.
    void firstFloatAndDockRestoreTheRememberedTree() {
        FloatingFixture f;
        f.settings.set(Setting::visibleColumns(), {u"files"_s, u"notes"_s, u"clipboard"_s});
        // The clipboard sits below files, a place that the fallback to the right edge would not
        // give, so finding it there again shows that the memory was used.
        LayoutTree tree = LayoutTree::row({ColumnID::files, ColumnID::notes});
        tree.insert(ColumnID::clipboard, LayoutPlacement::belowOf(ColumnID::files));
        QVERIFY(f.columns->store(tree));
        f.columns->refresh();
        const LayoutTree before = f.columns->tree();
        QVERIFY(before.contains(ColumnID::clipboard));

        // 24 pt right of and below the card, at least the minimum height (36 + 40).
        QVERIFY(f.floating->floatColumnFrom(ColumnID::clipboard, QRectF(100, 300, 200, 50)));
        // The card's upper edge is 300 + 50 = 350, and 24 below that is 326. The height of 50 is
        // raised to 76, so y is 326 - 76 = 250; x is 100 + 24.
        const QRectF frame(124, 250, 200, 76);
        FloatingColumnWindow* window = f.window(ColumnID::clipboard);
        QVERIFY(window);
        QCOMPARE(window->frame(), frame);
        QCOMPARE(window->objectName(), u"floating.clipboard"_s);
        QVERIFY(window->card()->holdsContentView());
        QVERIFY(!f.columns->tree().contains(ColumnID::clipboard));
        QCOMPARE(f.entries(), (QList<FloatingColumn>{{ColumnID::clipboard, frame, QRectF(0, 0, 1440, 900)}}));
        QCOMPARE(f.memory().left.value(ColumnID::clipboard), before);

        f.floating->dock(ColumnID::clipboard);
        QCOMPARE(f.columns->tree(), before);
        QVERIFY(f.floating->windows().isEmpty());
        QVERIFY(f.entries().isEmpty());
        // The content view moves between cards: the window's card held it while the column
        // floated, and docking has to hand it back to the card in the panel.
        QVERIFY(f.container->cards().value(ColumnID::clipboard)->holdsContentView());
        QCOMPARE(f.memory().frames.value(ColumnID::clipboard), frame); // kept for the next float
        QCOMPARE(f.usage.count(u"layout.floated"_s), 1);
        QCOMPARE(f.usage.count(u"layout.docked"_s), 1);

        // Again: at the remembered frame, which is still in sight.
        QVERIFY(f.floating->floatColumnFrom(ColumnID::clipboard, QRectF(500, 500, 300, 300)));
        // The card now given lies elsewhere and is larger, but the remembered frame wins over it.
        QCOMPARE(f.window(ColumnID::clipboard)->frame(), frame);
    }

    // A float keeps its top edge and is moved onto the screen, its height cut to it; a virtual
    // display is no screen to keep it on.
    // A bottom panel is kept clear as the placement step keeps it.
    void aFloatIsKeptOnItsScreen_data() {
        QTest::addColumn<bool>("virtualScreens");
        QTest::addColumn<double>("bottomPanel");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("stored");
        // This frame reaches 1600 across and 1100 up on a screen of 1440 by 900. It is moved left
        // by 160 and down by 200, to 1140, 500, and keeps its size.
        const QRectF high(1300, 700, 300, 400);
        const QRectF low(1300, 10, 300, 400);
        QTest::newRow("real screen") << false << 0.0 << high << QRectF(1140, 500, 300, 400);
        QTest::newRow("virtual display") << true << 0.0 << high << QRectF(1300, 700, 300, 400);
        QTest::newRow("low, no bottom panel") << false << 0.0 << low << QRectF(1140, 10, 300, 400);
        // Only the lower edge is in the way here: y rises from 10 to the panel's 40 and the height
        // stays 400.
        QTest::newRow("low, above a bottom panel") << false << 40.0 << low << QRectF(1140, 40, 300, 400);
    }
    void aFloatIsKeptOnItsScreen() {
        QFETCH(bool, virtualScreens);
        QFETCH(double, bottomPanel);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, stored);
        FloatingFixture f;
        f.displays.virtualScreens = virtualScreens;
        f.displays.bottomPanel = bottomPanel;
        f.settings.set(Setting::visibleColumns(), {u"files"_s, u"clipboard"_s});
        // floatColumn takes the frame as given, without the offset that floatColumnFrom adds to a
        // card. The row with a virtual display shows it stored unchanged.
        QVERIFY(f.floating->floatColumn(ColumnID::clipboard, frame));
        QCOMPARE(f.entries().value(0).frame, stored);
        // On a real screen the window opens where the entry says: the placement step agrees.
        if (!virtualScreens)
            QCOMPARE(f.window(ColumnID::clipboard)->frame(), stored);
    }

    // Like the panel, on every desktop; square where clear corners would show black.
    void windowsAreOnEveryDesktop_data() {
        QTest::addColumn<bool>("composites");
        QTest::addColumn<double>("radius");
        QTest::newRow("compositor") << true << 12.0;
        QTest::newRow("no compositor") << false << 0.0;
    }
    void windowsAreOnEveryDesktop() {
        QFETCH(bool, composites);
        QFETCH(double, radius);
        FloatingFixture f;
        // Set before the column floats, so that the window is created under this condition.
        f.windowManager->composites = composites;
        f.settings.set(Setting::visibleColumns(), {u"files"_s, u"notes"_s});
        f.floatEntry(ColumnID::notes, QRectF(100, 100, 300, 400), std::nullopt);
        FloatingColumnWindow* window = f.window(ColumnID::notes);
        QVERIFY(window && window->isVisible());
        const QString id = QString::number(window->winId());
        // The list is compared whole: prepare comes before request, once each for this window, and
        // nothing else is asked of the window manager.
        QCOMPARE(f.windowManager->calls, (QStringList{u"prepare sticky "_s + id, u"request sticky "_s + id}));
        QCOMPARE(window->card()->cornerRadius(), radius);
    }

    // floatEntry writes the entry alone and no layout that the column left, so docking has no
    // place to return to and puts the column last in the row.
    void dockWithoutMemoryGoesToTheRightEdge() {
        FloatingFixture f;
        f.settings.set(Setting::visibleColumns(), {u"files"_s, u"notes"_s, u"calendar"_s});
        f.floatEntry(ColumnID::calendar, QRectF(100, 100, 300, 400), std::nullopt);
        QVERIFY(f.window(ColumnID::calendar));
        // Opened at its frame, still in sight: the entry gains its screen.
        QCOMPARE(f.entries().value(0).screen, std::optional<QRectF>(QRectF(0, 0, 1440, 900)));

        f.floating->dock(ColumnID::calendar);
        QCOMPARE(f.columns->tree().columns(),
                 (QList<ColumnID>{ColumnID::files, ColumnID::notes, ColumnID::calendar}));
        QVERIFY(f.floating->windows().isEmpty());
    }

    void dropSizes_data() {
        // A dropped window's height is kept within limits: 900 is cut to 600, and 10 is raised to
        // 76 for a built-in column but only to 24 for a page.
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("expected");
        QTest::newRow("tall drop") << u"notes"_s << 900.0 << 600.0;
        QTest::newRow("low built-in") << u"notes"_s << 10.0 << 76.0;
        QTest::newRow("low page") << u"p-abcdefgh"_s << 10.0 << 24.0;
    }

    void dropSizes() {
        QFETCH(QString, column);
        QFETCH(double, height);
        QFETCH(double, expected);
        FloatingFixture f;
        // Half the width of 300 puts x at 700 - 150 = 550. The upper edge is 500 + 18 = 518, half
        // the header of 36 above the point. A height of 76 gives y = 442, and 600 gives -82: the
        // entry records the place of the drop even where it runs below the screen.
        QVERIFY(f.floating->floatColumnAt(ColumnID(column), QPointF(700, 500), QSizeF(300, height)));
        // The point lies in the middle of the header and of the width.
        QCOMPARE(f.entries().constLast().frame, QRectF(550, 500 + 18 - expected, 300, expected));
    }

    // When its screen goes, the window takes the same corner on the one that is left: from the
    // upper left of the right screen to 0, 600. The entry is not touched, which is why the window
    // can go back once the screen returns.
    void screenRemovedAndAddedMovesAndRestoresWithoutSaving() {
        FloatingFixture f;
        const QRectF right(1440, 0, 1280, 800);
        f.displays.add(right);
        const QRectF saved(1440, 800 - 300, 400, 300); // top-left corner of the right screen
        f.floatEntry(ColumnID::notes, saved, right);
        FloatingColumnWindow* window = f.window(ColumnID::notes);
        QCOMPARE(window->frame(), saved);
        // Taken after the window opened, because opening can itself complete an entry that lacks
        // its screen.
        const auto stored = f.settings.values();

        f.displays.screens.removeLast();
        f.floating->screensChanged();
        QCOMPARE(window->frame(), QRectF(0, 900 - 300, 400, 300));
        QCOMPARE(f.settings.values(), stored);

        f.displays.add(right);
        f.floating->screensChanged();
        QCOMPARE(window->frame(), saved);
        QCOMPARE(f.settings.values(), stored);
    }

    // A floating window needs both an entry and a visible column. Hiding the column closes the
    // window but keeps the entry, so showing it again opens the window at the same frame.
    void switchedOffKeepsItsEntry() {
        FloatingFixture f;
        f.floatEntry(ColumnID::notes, QRectF(100, 100, 300, 400), QRectF(0, 0, 1440, 900));
        QVERIFY(f.window(ColumnID::notes));
        f.settings.set(Setting::visibleColumns(), {u"files"_s, u"clipboard"_s});
        f.columns->refresh();
        QVERIFY(!f.window(ColumnID::notes));
        QCOMPARE(f.entries().size(), 1);
        f.settings.set(Setting::visibleColumns(), {u"files"_s, u"notes"_s, u"clipboard"_s});
        f.columns->refresh();
        QCOMPARE(f.window(ColumnID::notes)->frame(), QRectF(100, 100, 300, 400));
    }

    // The store takes at most 32 floating columns: one more is refused with a note, and nothing
    // about the column is recorded.
    void floatBeyondWhatTheStoreTakesIsRefused_data() {
        // The new column makes 32 in the first row, just allowed, and would make 33 in the second.
        QTest::addColumn<int>("others");
        QTest::addColumn<bool>("floats");
        QTest::newRow("31 others") << 31 << true;
        QTest::newRow("32 others") << 32 << false;
    }

    void floatBeyondWhatTheStoreTakesIsRefused() {
        QFETCH(int, others);
        QFETCH(bool, floats);
        FloatingFixture f;
        // Filled with ids such as p-gone0000 and p-gone0001, padded to four digits to be distinct
        // and of equal length. They have no window here but still count towards the limit.
        QList<FloatingColumn> list;
        for (int i = 0; i < others; ++i)
            list.append(FloatingColumn{ColumnID(u"p-gone%1"_s.arg(i, 4, 10, QLatin1Char('0'))),
                                       QRectF(10, 10, 300, 300), std::nullopt});
        f.settings.set(Setting::floatingColumns(), list);
        QCOMPARE(f.entries().size(), others);
        // Copied before the attempt, to show below that a refused float left no trace in the
        // memory.
        const FloatingMemory memory = f.memory();

        // The warning has to be announced before the call. QTest also fails the test if an
        // announced message never comes, so this checks that the warning is given.
        if (!floats)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"did not float"_s));
        QCOMPARE(f.floating->floatColumnFrom(ColumnID::notes, QRectF(100, 300, 200, 300)), floats);
        QCOMPARE(bool(f.window(ColumnID::notes)), floats);
        // A refused column stays in the panel's layout.
        QCOMPARE(f.columns->tree().contains(ColumnID::notes), !floats);
        QCOMPARE(f.usage.contains(u"layout.floated"_s), floats);
        QCOMPARE(f.floating->noteText().has_value(), !floats);
        if (!floats) {
            QCOMPARE(f.entries(), list);
            QCOMPARE(f.memory(), memory);
        }
    }

    // Vanished columns leave the memory, so the store never refuses it for holding too many.
    void memoryStaysWithinWhatTheStoreTakes() {
        FloatingFixture f;
        // The memory is filled to its limit with columns that do not exist, so one frame more
        // would be too many unless the old ones are dropped.
        FloatingMemory full;
        for (int i = 0; i < FloatingMemory::maximumEntries; ++i)
            full.frames.insert(ColumnID(u"p-gone%1"_s.arg(i, 4, 10, QLatin1Char('0'))),
                               QRectF(0, 0, 300, 300));
        f.settings.set(Setting::floatingMemory(), full);
        // Shows that the store accepted the full memory; otherwise the checks below would start
        // from an empty one.
        QCOMPARE(f.memory().frames.size(), FloatingMemory::maximumEntries);

        QVERIFY(f.floating->floatColumnFrom(ColumnID::notes, QRectF(100, 300, 200, 300)));
        const FloatingMemory stored = f.memory();
        QCOMPARE(stored.frames.keys(), QList<ColumnID>{ColumnID::notes});
        QVERIFY(stored.left.contains(ColumnID::notes));
        // The stored value is read back through the memory's own parser, which has to accept it.
        QVERIFY(FloatingMemory::fromJson(*f.settings.rawValue(u"floating.memory"_s)).has_value());

        // For a column that floats, save replaces the remembered frame.
        f.floating->save(ColumnID::notes, QRectF(200, 200, 300, 300));
        QCOMPARE(f.memory().frames.value(ColumnID::notes), QRectF(200, 200, 300, 300));
        f.floating->save(ColumnID::calendar, QRectF(1, 1, 300, 300)); // not floating: nothing
        QVERIFY(!f.memory().frames.contains(ColumnID::calendar));
    }

    void textSizeGrowsLowWindowsUpwards() {
        FloatingFixture f;
        // 76 is the minimum height at text scale 1, so a larger text forces this window to grow.
        f.floatEntry(ColumnID::notes, QRectF(100, 100, 300, 76), QRectF(0, 0, 1440, 900));
        // The scale is global, so it goes back to 1 before the checks: a failed check returns at
        // once and would leave 1.3 to the tests that follow. The refresh in between does the
        // resizing, and none follows the reset, so the window keeps its new height.
        Theme::setTextScale(1.3);
        f.columns->refresh();
        Theme::setTextScale(1.0);
        const QRectF grown(100, 100, 300, 47 + 40); // round(36 × 1.3) + 40, bottom edge kept
        QCOMPARE(f.window(ColumnID::notes)->frame(), grown);
        QCOMPARE(f.entries().value(0).frame, grown);
    }
};

BRINDLET_TEST(TestFloatingController)
#include "tst_FloatingController.moc"
