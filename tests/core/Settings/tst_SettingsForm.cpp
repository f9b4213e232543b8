/*
 * Checks the arithmetic behind the settings form without opening a window: which rows form the
 * advanced block, where a pane scrolls back to, how a slider turns pointer positions into values,
 * and where the small panel pictures draw their columns. Nearly all of it calls functions that get
 * everything they need as arguments, so the tables simply pair inputs with results. Only the
 * navigation case has an object with state, where the order of the calls matters.
 */
#include "TestRegistry.h"

#include "core/Look/PanelPictureLayout.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/SettingsFormRules.h"
#include "core/Settings/SettingsNavigation.h"

#include <QSignalSpy>
#include <QTest>

using namespace brindlet;

using Parts = QList<std::optional<AdvancedPart>>;

class TestSettingsForm : public QObject {
    Q_OBJECT

private slots:
    // The result is a half-open range, first included and end not. If nothing is marked, both
    // equal the number of parts, which gives an empty range at the end.
    void advancedRun_data() {
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<qsizetype>("end");
        const auto none = std::optional<AdvancedPart>();
        QTest::newRow("none marked") << Parts{none, none} << qsizetype(2) << qsizetype(2);
        QTest::newRow("the bar alone")
            << Parts{none, AdvancedPart::bar, none} << qsizetype(1) << qsizetype(2);
        // Parts 1, 2 and 3 are marked, so the range is 1 to 4.
        QTest::newRow("bar and open sections, then plain")
            << Parts{none, AdvancedPart::bar, AdvancedPart::section, AdvancedPart::section, none}
            << qsizetype(1) << qsizetype(4);
        // Only the first unbroken run counts; the section at 2 comes after a gap and is left out.
        QTest::newRow("a second run stays plain")
            << Parts{AdvancedPart::bar, none, AdvancedPart::section} << qsizetype(0) << qsizetype(1);
    }
    void advancedRun() {
        QFETCH(Parts, parts);
        QFETCH(qsizetype, first);
        QFETCH(qsizetype, end);
        QCOMPARE(SettingsFormRules::advancedRun(parts), std::make_pair(first, end));
    }

    void restoredOffset_data() {
        QTest::addColumn<double>("kept");
        QTest::addColumn<double>("keptHeight");
        QTest::addColumn<double>("contentHeight");
        QTest::addColumn<int>("offset");
        // The offset grows with the content: 300 x 1150 / 1000 = 345.
        QTest::newRow("in proportion") << 300.0 << 1000.0 << 1150.0 << 345;
        // When either height is 0 there is no proportion to work with, so the kept offset is only
        // rounded, 100.5 to 101.
        QTest::newRow("no saved height") << 100.5 << 0.0 << 1150.0 << 101;
        QTest::newRow("no content height") << 100.5 << 1000.0 << 0.0 << 101;
    }
    void restoredOffset() {
        QFETCH(double, kept);
        QFETCH(double, keptHeight);
        QFETCH(double, contentHeight);
        QFETCH(int, offset);
        QCOMPARE(SettingsFormRules::restoredOffset(kept, keptHeight, contentHeight), offset);
    }

    void slider_data() {
        QTest::addColumn<double>("candidate");
        QTest::addColumn<double>("written");
        // Values snap to steps of 5: 52.4 / 5 = 10.48 gives 10 steps, or 50, and 52.5 / 5 = 10.5
        // gives 11 steps, or 55.
        QTest::newRow("52.4 rounds down") << 52.4 << 50.0;
        QTest::newRow("52.5 rounds half up") << 52.5 << 55.0;
        // A value outside the range is brought back to the nearer end, not refused.
        QTest::newRow("a step past the top") << 105.0 << 100.0;
        QTest::newRow("a step below the bottom") << -5.0 << 0.0;
    }
    void slider() {
        QFETCH(double, candidate);
        QFETCH(double, written);
        QCOMPARE(SettingsFormRules::sliderValue(candidate, 0, 100, 5), written);
    }

    // A slider 220 wide has 200 of travel: a click at 10 is the bottom, at 210 or beyond the
    // top, at 110 the middle.
    void sliderPointer() {
        // The travel starts 10 in from the left edge, so position 110 gives (110 - 10) / 200 x 100
        // = 50.
        QCOMPARE(SettingsFormRules::sliderCandidate(10, 0, 100, 220), 0.0);
        QCOMPARE(SettingsFormRules::sliderCandidate(210, 0, 100, 220), 100.0);
        QCOMPARE(SettingsFormRules::sliderCandidate(300, 0, 100, 220), 100.0);
        QCOMPARE(SettingsFormRules::sliderCandidate(110, 0, 100, 220), 50.0);
        // The way back, from value to place: 50 is half the range, so the thumb sits at half of
        // 200. This offset counts from the start of the travel, without the 10 at the edge.
        QCOMPARE(SettingsFormRules::sliderThumbOffset(50, 0, 100, 220), 100.0);
        // An empty range puts the thumb at the start.
        QCOMPARE(SettingsFormRules::sliderThumbOffset(50, 10, 10, 220), 0.0);
    }

    void navigationKeepsThePlaceOnlyForItsPane() {
        SettingsNavigation navigation(QStringLiteral("general"));
        QSignalSpy told(&navigation, &SettingsNavigation::selectedChanged);
        navigation.scrollOffset = 300;
        navigation.scrollContentHeight = 1000;
        // Selecting the pane that is already shown changes nothing: no signal, and the scroll
        // place stays.
        navigation.setSelected(QStringLiteral("general"));
        QCOMPARE(told.count(), 0);
        QCOMPARE(navigation.scrollOffset, 300.0);
        // A different pane starts at the top. The kept height goes back to 0 as well, since it
        // belonged to the old pane's content.
        navigation.setSelected(QStringLiteral("files"));
        QCOMPARE(told.count(), 1);
        QCOMPARE(navigation.scrollOffset, 0.0);
        QCOMPARE(navigation.scrollContentHeight, 0.0);
    }

    // Free layouts fold columns into stacks beside a fixed first column.
    void panelPictures_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QRectF>>("frames");
        // In a picture 92 wide the columns run from 14 to 88 with gaps of 3: 14 + 35.5 + 3 = 52.5,
        // and 52.5 + 35.5 = 88.
        QTest::newRow("free with 2: side by side") << int(PanelStyle::cards) << int(LayoutMode::free) << 2
                                                   << QList<QRectF>{{14, 4, 35.5, 50}, {52.5, 4, 35.5, 50}};
        // Two stacked cells share the height of 50 with a gap of 3, so each is (50 - 3) / 2 = 23.5
        // high and the lower one starts at 4 + 23.5 + 3 = 30.5.
        QTest::newRow("free with 3: 30 and a stack of 2")
            << int(PanelStyle::cards) << int(LayoutMode::free) << 3
            << QList<QRectF>{{14, 4, 30, 50}, {47, 4, 41, 23.5}, {47, 30.5, 41, 23.5}};
        // The first column ends at 36. After a gap, two stacks share 39 to 88: (49 - 3) / 2 = 23
        // each.
        QTest::newRow("free with 5: 22 and two stacks of 2")
            << int(PanelStyle::cards) << int(LayoutMode::free) << 5
            << QList<QRectF>{{14, 4, 22, 50},
                             {39, 4, 23, 23.5},
                             {39, 30.5, 23, 23.5},
                             {65, 4, 23, 23.5},
                             {65, 30.5, 23, 23.5}};
        // The drawing stops at six columns. They fill 11 to 92 with gaps of 0.75: 6 x 12.875 + 5 x
        // 0.75 = 81.
        QTest::newRow("edge to edge, 7 columns draw 6")
            << int(PanelStyle::edgeToEdge) << int(LayoutMode::columns) << 7
            << QList<QRectF>{{11, 0, 12.875, 58},     {24.625, 0, 12.875, 58}, {38.25, 0, 12.875, 58},
                             {51.875, 0, 12.875, 58}, {65.5, 0, 12.875, 58},   {79.125, 0, 12.875, 58}};
    }
    void panelPictures() {
        QFETCH(int, style);
        QFETCH(int, layout);
        QFETCH(int, count);
        QFETCH(QList<QRectF>, frames);
        // The table carries the enums as ints, so they are turned back here.
        const PanelPictureLayout picture =
            PanelPictureLayout::make(PanelStyle(style), LayoutMode(layout), count, QSizeF(92, 58));
        QList<QRectF> got;
        for (const auto& column : picture.columns)
            got.append(column.frame);
        QCOMPARE(got, frames);
        QCOMPARE(picture.columns.first().lines, PanelPictureLayout::lineWidths().first());
    }

    void edgeToEdgeSidebar() {
        const PanelPictureLayout picture =
            PanelPictureLayout::make(PanelStyle::edgeToEdge, LayoutMode::columns, 3, QSizeF(92, 58));
        // The sidebar is 11 wide, the same x at which the first edge-to-edge column starts in the
        // table above.
        QCOMPARE(picture.sidebar, QRectF(0, 0, 11, 58));
        QCOMPARE(picture.dots.first().top(), 5.0);
    }

    void palette() {
        const Appearance dark{true, false};
        QCOMPARE(SettingsLook::detail().resolve(dark, true), ThemeColor::white(0.88));
        QCOMPARE(SettingsLook::cardBackground().resolve(dark, true), ThemeColor::white(0.07));
        const Appearance systemContrast{false, true};
        QCOMPARE(SettingsLook::warning().resolve(systemContrast, false), ThemeColor::bytes(0x6E, 0x34, 0x00));
        // The advanced block must have the sidebar's colour in each of these three appearances, so
        // changing one of the two colours means changing the other.
        for (const Appearance& appearance : {Appearance{false, false}, dark, systemContrast})
            QCOMPARE(SettingsLook::advancedBackground().resolve(appearance, false),
                     SettingsLook::sidebarBackground().resolve(appearance, false));
    }
};

BRINDLET_TEST(TestSettingsForm)
#include "tst_SettingsForm.moc"
