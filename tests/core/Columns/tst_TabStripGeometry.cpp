/*
 * Checks the layout arithmetic of a tab strip and the hover logic that springs a tab open during a
 * drag. Slot widths are turned into frames, optionally reordered by a TabDrag, and tabAt() maps an
 * x position back to a tab through those frames and tabsEnd(). springStep() compares the tab under
 * the pointer with the one already waiting, while SpringBlink keeps state between calls, so its
 * test depends on the order of the highlight changes.
 */
#include "TestRegistry.h"
#include "core/Columns/SpringBlink.h"
#include "core/Columns/TabStripGeometry.h"

#include <QStringList>
#include <QTest>

using namespace brindlet;
using Tabs = HeaderArrangement::Tabs;
using Hit = std::optional<TabHit>;
using OptionalID = std::optional<QString>;

// Makes these types known to Qt's meta-type system, as they serve as data columns below. The macro
// specializes a Qt template and so has to stand outside any namespace, hence the full names.
Q_DECLARE_METATYPE(brindlet::HeaderArrangement::Tabs)
Q_DECLARE_METATYPE(std::optional<brindlet::TabHit>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(brindlet::TabStripGeometry::SpringStep)

class TestTabStripGeometry : public QObject {
    Q_OBJECT

private slots:
    void widths_data() {
        QTest::addColumn<Tabs>("form");
        QTest::addColumn<QList<double>>("titles");
        QTest::addColumn<bool>("add");
        QTest::addColumn<double>("expected");
        const QList<double> three{40, 50, 60};
        // The titles add up to 150, and the strip keeps 2 free at either end: 154. The add button
        // in the next row brings another 24.
        QTest::newRow("full") << Tabs::full << three << false << 154.0;
        QTest::newRow("full with add") << Tabs::full << three << true << 178.0;
        // Symbol slots are 26 wide whatever the title: 3 * 26 + 4 + 24 = 106.
        QTest::newRow("symbols with add") << Tabs::symbols << three << true << 106.0;
        QTest::newRow("selected only has no add") << Tabs::selectedOnly << three << true << 60.0;
        QTest::newRow("hidden") << Tabs::hidden << three << true << 0.0;
        QTest::newRow("no tabs") << Tabs::symbols << QList<double>{} << true << 0.0;
    }
    void widths() {
        QFETCH(Tabs, form);
        QFETCH(QList<double>, titles);
        QFETCH(bool, add);
        QFETCH(double, expected);
        QCOMPARE(TabStripGeometry::width(form, titles, 0, add), expected);
    }

    void symbolSlotsAreCutAtTheStripEnd() {
        const QList<double> slots3 = TabStripGeometry::slotWidths(Tabs::symbols, {40, 50, 60}, 90);
        QList<QRectF> frames = TabStripGeometry::frames(slots3, 90, 24, std::nullopt);
        // Frames start at x 2 and are inset by 2 at top and bottom, so a strip 24 high gives a
        // height of 20. The next slots follow without a gap at 28 and 54.
        QCOMPARE(frames.at(0), QRectF(2, 2, 26, 20));
        QCOMPARE(frames.at(1).x(), 28.0);
        QCOMPARE(frames.at(2), QRectF(54, 2, 26, 20));
        const double end = TabStripGeometry::tabsEnd(slots3);
        QCOMPARE(end, 80.0);
        // The add button is cut at 2 before the strip end: from 80 to 88 only 8 of its 24 remain.
        QCOMPARE(TabStripGeometry::addFrame(end, 90, 24).width(), 8.0);

        // The same slots in a strip of 70 are cut at 68, so the last frame keeps 68 - 54 = 14.
        // tabsEnd() is not cut and stays at 80, past that limit, which leaves the add button a
        // width of 0 rather than a negative one.
        frames = TabStripGeometry::frames(slots3, 70, 24, std::nullopt);
        QCOMPARE(frames.at(2).width(), 14.0);
        QCOMPARE(TabStripGeometry::addFrame(end, 70, 24).width(), 0.0);
    }

    void dragReordersTheDisplay() {
        const QList<double> slotList{30, 40, 50};
        // Tab 0 is shown last, but the returned list is still indexed by tab, not by display
        // position. Tab 1 starts at 2, tab 2 at 2 + 40 = 42 and tab 0 at 42 + 50 = 92.
        QList<QRectF> frames = TabStripGeometry::frames(slotList, 200, 24, TabDrag{0, 2, 2});
        QCOMPARE(frames.at(1).x(), 2.0);
        QCOMPARE(frames.at(2).x(), 42.0);
        QCOMPARE(frames.at(0).x(), 92.0);
        // A drag whose index is no longer a button leaves the order alone.
        frames = TabStripGeometry::frames(slotList, 200, 24, TabDrag{5, 2, 0});
        QCOMPARE(frames.at(0).x(), 2.0);
        QCOMPARE(frames.at(2).x(), 72.0);
    }

    void tabAt_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("add");
        QTest::addColumn<Tabs>("form");
        QTest::addColumn<OptionalID>("selected");
        QTest::addColumn<Hit>("expected");
        // Slots 2-32, 32-72, 72-122; add button from 122.
        QTest::newRow("first") << 10.0 << false << Tabs::full << OptionalID() << Hit(TabHit{0, "a"});
        QTest::newRow("middle") << 50.0 << false << Tabs::full << OptionalID() << Hit(TabHit{1, "b"});
        // Without an add button the last tab also takes the space to its right. With one, tabs
        // stop just before tabsEnd: 121 still hits c, 122 hits nothing.
        QTest::newRow("right of the last without add")
            << 150.0 << false << Tabs::full << OptionalID() << Hit(TabHit{2, "c"});
        QTest::newRow("over the add button") << 130.0 << true << Tabs::full << OptionalID() << Hit();
        QTest::newRow("at tabsEnd with add") << 122.0 << true << Tabs::full << OptionalID() << Hit();
        QTest::newRow("before add") << 121.0 << true << Tabs::full << OptionalID() << Hit(TabHit{2, "c"});
    }
    void tabAt() {
        QFETCH(double, x);
        QFETCH(bool, add);
        QFETCH(Tabs, form);
        QFETCH(OptionalID, selected);
        QFETCH(Hit, expected);
        const QList<double> slotList{30, 40, 50};
        const QList<QRectF> frames = TabStripGeometry::frames(slotList, 300, 24, std::nullopt);
        QCOMPARE(TabStripGeometry::tabAt(x, frames, add, TabStripGeometry::tabsEnd(slotList), form,
                                         {"a", "b", "c"}, selected),
                 expected);
    }

    void tabAtSelectedOnly() {
        // In this form there is one frame for several ids. The hit's index counts frames, so it is
        // 0 even for b, and the id comes from the selection or, without one, from the first id.
        const QList<QRectF> one = TabStripGeometry::frames({80}, 84, 24, std::nullopt);
        QCOMPARE(TabStripGeometry::tabAt(10, one, false, 82, Tabs::selectedOnly, {"a", "b"}, QString("b")),
                 Hit(TabHit{0, "b"}));
        QCOMPARE(TabStripGeometry::tabAt(10, one, false, 82, Tabs::selectedOnly, {"a", "b"}, std::nullopt),
                 Hit(TabHit{0, "a"}));
        QCOMPARE(TabStripGeometry::tabAt(10, one, false, 82, Tabs::selectedOnly, {}, std::nullopt), Hit());
        QCOMPARE(TabStripGeometry::tabAt(10, {}, false, 2, Tabs::full, {"a"}, std::nullopt), Hit());
    }

    void springSteps_data() {
        QTest::addColumn<bool>("canSpring");
        QTest::addColumn<OptionalID>("hit");
        QTest::addColumn<OptionalID>("current");
        QTest::addColumn<TabStripGeometry::SpringStep>("expected");
        using Step = TabStripGeometry::SpringStep;
        // The selected tab is "a" in all rows. The second member of the step is the tab to wait
        // for, the first tells whether there is one, and the third is true when it differs from
        // current, so leaving a waiting tab counts as a change too.
        const OptionalID none;
        QTest::newRow("new tab starts the wait") << true << OptionalID("b") << none << Step{true, "b", true};
        QTest::newRow("same tab keeps waiting")
            << true << OptionalID("b") << OptionalID("b") << Step{true, "b", false};
        QTest::newRow("another tab restarts")
            << true << OptionalID("c") << OptionalID("b") << Step{true, "c", true};
        QTest::newRow("selected tab never springs")
            << true << OptionalID("a") << OptionalID("b") << Step{false, none, true};
        QTest::newRow("outside the tabs clears")
            << true << none << OptionalID("b") << Step{false, none, true};
        QTest::newRow("outside with nothing waiting") << true << none << none << Step{false, none, false};
        QTest::newRow("column does not spring")
            << false << OptionalID("b") << none << Step{false, none, false};
    }
    void springSteps() {
        QFETCH(bool, canSpring);
        QFETCH(OptionalID, hit);
        QFETCH(OptionalID, current);
        QFETCH(TabStripGeometry::SpringStep, expected);
        QVERIFY(TabStripGeometry::springStep(canSpring, hit, QString("a"), current) == expected);
    }

    void blinkFlashesFromTheThirdEmphasis() {
        using H = SpringBlink::Highlight;
        SpringBlink blink;
        blink.highlightChanged(H::standard);
        QCOMPARE(blink.pulses, 0);
        QList<bool> on;
        // Each emphasized adds a pulse, and a standard right after it keeps the count: 1, 1, 2, 2,
        // 3. The blink is on only once the third pulse arrives.
        for (H h : {H::emphasized, H::standard, H::emphasized, H::standard, H::emphasized}) {
            blink.highlightChanged(h);
            on.append(blink.isOn);
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(on, (QList<bool>{false, false, false, false, true}));
        QCOMPARE(blink.pulses, 3);
        // Going back to standard turns the blink off but keeps the 3 pulses; it takes a second
        // standard in a row to reset them.
        blink.highlightChanged(H::standard);
        QVERIFY(!blink.isOn);
        QCOMPARE(blink.pulses, 3);
        blink.highlightChanged(H::standard); // standard again, not after emphasized
        QCOMPARE(blink.pulses, 0);
        blink.highlightChanged(H::none);
        QVERIFY(blink == (SpringBlink{0, H::none, false}));
    }
};

// The Q_OBJECT class lives in a .cpp file, so moc's output is included below, after the class it
// refers to.
BRINDLET_TEST(TestTabStripGeometry)
#include "tst_TabStripGeometry.moc"
