/*
 * Checks which parts of a column header give way as it gets narrower, and how wide the result is.
 * Measures from everyPart() go into HeaderCollapse::arrange() with a width, and the arrangement
 * that comes back goes into required() with the same measures, so both must count parts, gaps and
 * insets alike. Some tests change their own copy of the measures to reach headers without tabs, a
 * title or narrower tab forms.
 */
#include "TestRegistry.h"
#include "core/Columns/HeaderCollapse.h"

#include <QTest>
#include <limits>

using namespace brindlet;
using Tabs = HeaderArrangement::Tabs;

Q_DECLARE_METATYPE(brindlet::HeaderArrangement)

namespace {

// With everything but the overflow shown, the parts add up to 80 + 200 + 6 × 20 = 400; 7 gaps of 4
// and the insets of 16 make 444. The expected widths in the tests rest on these numbers.
HeaderMeasure everyPart() {
    HeaderMeasure m;
    m.title = 80;
    m.tabsFull = 200;
    m.tabsSelected = 60;
    m.tabsSymbols = 40;
    m.buttons = {20, 20, 20};
    m.overflow = 20;
    m.window = 20;
    m.close = 20;
    m.badge = 20;
    m.spacing = 4;
    m.insets = 16;
    return m;
}

HeaderArrangement shows(bool title, Tabs tabs, qsizetype buttons, bool overflow, bool window, bool close,
                        bool badge) {
    HeaderArrangement a;
    a.showsTitle = title;
    a.tabs = tabs;
    a.visibleButtons = buttons;
    a.showsOverflow = overflow;
    a.showsWindow = window;
    a.showsClose = close;
    a.showsBadge = badge;
    return a;
}

} // namespace

class TestHeaderCollapse : public QObject {
    Q_OBJECT

private slots:
    void givesWayInOrder_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<HeaderArrangement>("expected");
        QTest::addColumn<double>("required");
        QTest::newRow("444 shows all")
            << 444.0 << shows(true, Tabs::full, 3, false, true, true, true) << 444.0;
        QTest::newRow("400 title goes")
            << 400.0 << shows(false, Tabs::full, 3, false, true, true, true) << 360.0;
        QTest::newRow("250 selected only")
            << 250.0 << shows(false, Tabs::selectedOnly, 3, false, true, true, true) << 220.0;
        QTest::newRow("200 symbols") << 200.0 << shows(false, Tabs::symbols, 3, false, true, true, true)
                                     << 200.0;
        // Symbols with every button in the overflow would still need 40 + 4 × 20 + 4 gaps of 4 +
        // 16 = 152, two points too many, so the tabs go as well and 108 is left.
        QTest::newRow("150 buttons and tabs")
            << 150.0 << shows(false, Tabs::hidden, 0, true, true, true, true) << 108.0;
        QTest::newRow("100 window") << 100.0 << shows(false, Tabs::hidden, 0, true, false, true, true)
                                    << 84.0;
        QTest::newRow("80 close") << 80.0 << shows(false, Tabs::hidden, 0, true, false, false, true) << 60.0;
        QTest::newRow("40 badge") << 40.0 << shows(false, Tabs::hidden, 0, true, false, false, false) << 36.0;
        QTest::newRow("0 returns the last")
            << 0.0 << shows(false, Tabs::hidden, 0, true, false, false, false) << 36.0;
        // Ordered comparisons with NaN are false, so the result hangs on which way round the fit
        // is tested. It has to come out as fitting.
        QTest::newRow("not a number is wide enough")
            << std::numeric_limits<double>::quiet_NaN() << shows(true, Tabs::full, 3, false, true, true, true)
            << 444.0;
    }
    void givesWayInOrder() {
        QFETCH(double, width);
        QFETCH(HeaderArrangement, expected);
        QFETCH(double, required);
        const HeaderArrangement a = HeaderCollapse::arrange(everyPart(), width);
        QCOMPARE(HeaderArrangement::rawValue(a.tabs), HeaderArrangement::rawValue(expected.tabs));
        QVERIFY(a == expected);
        QCOMPARE(HeaderCollapse::required(a, everyPart()), required);
    }

    void tabsWithoutSmallerFormsGoAllAtOnce() {
        HeaderMeasure m = everyPart();
        // A selected form as wide as the full one gains no room and the symbols form has no width,
        // so the tabs must step straight from full to hidden.
        m.tabsSelected = 200;
        m.tabsSymbols = 0;
        m.title = 0;
        // full tabs 200 + 3 buttons + window + badge + close
        HeaderArrangement a = HeaderCollapse::arrange(m, 340);
        QCOMPARE(a.tabs, Tabs::full);
        // One button and the overflow need 200 + 5 × 20 + 5 × 4 + 16 = 336; a second button would
        // make it 360.
        QCOMPARE(a.visibleButtons, 1);
        // 200 + 4 × 20 + 4 × 4 + 16 is exactly 312, and an exact fit is enough.
        a = HeaderCollapse::arrange(m, 312);
        QCOMPARE(a.tabs, Tabs::full);
        QCOMPARE(a.visibleButtons, 0);
        a = HeaderCollapse::arrange(m, 311);
        QCOMPARE(a.tabs, Tabs::hidden);
        QCOMPARE(a.visibleButtons, 0);
        QVERIFY(a.showsWindow);
    }

    void noTabsTurnsOverflowOnOnlyWhenSomethingGoes() {
        HeaderMeasure m = everyPart();
        m.tabsFull = m.tabsSelected = m.tabsSymbols = 0;
        HeaderArrangement a = HeaderCollapse::arrange(m, 1000);
        QCOMPARE(a.tabs, Tabs::hidden);
        QVERIFY(!a.showsOverflow);
        // Only the title gives way: still no overflow.
        a = HeaderCollapse::arrange(m, HeaderCollapse::required(a, m) - 1);
        QVERIFY(!a.showsTitle);
        QVERIFY(!a.showsOverflow);
        // The argument still uses the previous arrangement, which needs 156. Trading one button
        // for the overflow saves nothing, as both are 20 wide, so two buttons go and 132 fits.
        a = HeaderCollapse::arrange(m, HeaderCollapse::required(a, m) - 1);
        QVERIFY(a.visibleButtons < 3);
        QVERIFY(a.showsOverflow);
    }

    void minimumAndEmpty() {
        QCOMPARE(HeaderCollapse::minimumWidth(everyPart()), 36.0);
        QCOMPARE(HeaderCollapse::required(HeaderArrangement{}, everyPart()), 16.0);
    }

    void tabsRawValues() {
        for (Tabs tabs : {Tabs::full, Tabs::selectedOnly, Tabs::symbols, Tabs::hidden})
            QCOMPARE(HeaderArrangement::tabsFromRaw(HeaderArrangement::rawValue(tabs)), tabs);
        QCOMPARE(HeaderArrangement::rawValue(Tabs::selectedOnly), QStringLiteral("selectedOnly"));
        QVERIFY(!HeaderArrangement::tabsFromRaw(QStringLiteral("Full")));
    }
};

BRINDLET_TEST(TestHeaderCollapse)
#include "tst_HeaderCollapse.moc"
