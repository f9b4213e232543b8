/*
 * Checks how the palette picks a colour for the current appearance and how text sizes follow the
 * text scale. An AdaptiveColor holds variants, and resolve() chooses one from the dark setting and
 * two separate contrast settings. The TextScale tests cover the ratio between two scales and the
 * rounding of design sizes.
 */
#include "TestRegistry.h"

#include "core/Look/ReadableColors.h"
#include "core/Look/TextScale.h"
#include "core/Look/ThemePalette.h"

#include <QTest>

using namespace brindlet;

Q_DECLARE_METATYPE(ThemeColor)
Q_DECLARE_METATYPE(AdaptiveColor)

class TestThemePalette : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the flags in the order dark, desktop contrast, chosen contrast. Either
    // contrast flag alone is enough to select the contrast variant, so the rows switch them on
    // separately.
    void variantChoice_data() {
        QTest::addColumn<AdaptiveColor>("colour");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("desktopContrast");
        QTest::addColumn<bool>("chosenContrast");
        QTest::addColumn<ThemeColor>("expected");
        const auto black = ThemeColor::black;
        const auto white = ThemeColor::white;
        // Paired with the next row: in the dark the plain divider is black, but with contrast it
        // turns white at the same opacity.
        QTest::newRow("divider, chosen contrast, dark")
            << ThemePalette::divider() << true << false << true << white(0.5);
        QTest::newRow("divider, dark") << ThemePalette::divider() << true << false << false << black(0.5);
        QTest::newRow("card border, desktop contrast, light")
            << ThemePalette::cardBorder() << false << true << false << black(0.45);
        QTest::newRow("card border, light")
            << ThemePalette::cardBorder() << false << false << false << black(0.08);
        // This colour has no variant of its own for contrast, so the plain one is used even with
        // all three flags set.
        QTest::newRow("no contrast variant falls back")
            << ThemePalette::refusedStrong() << true << true << true << ThemeColor::bytes(0xB3, 0x26, 0x1E);
        // Without a wash there is normally nothing to paint, so the plain result is clear. With
        // contrast on it becomes an opaque ground, light or dark to match the appearance.
        QTest::newRow("wash none, contrast, light")
            << ThemePalette::wash(ColourWash::none) << false << false << true
            << ThemeColor::opaque(ReadableColors::contrastGroundLight);
        QTest::newRow("wash none, contrast, dark")
            << ThemePalette::wash(ColourWash::none) << true << true << false
            << ThemeColor::opaque(ReadableColors::contrastGroundDark);
        QTest::newRow("wash none, plain")
            << ThemePalette::wash(ColourWash::none) << false << false << false << ThemeColor::clear();
        QTest::newRow("wash blue, light") << ThemePalette::wash(ColourWash::blue) << false << false << false
                                          << ThemeColor::bytes(0xCF, 0xE0, 0xFF, 0.42);
        QTest::newRow("wash blue, dark") << ThemePalette::wash(ColourWash::blue) << true << false << false
                                         << ThemeColor::bytes(0x2E, 0x4A, 0x80, 0.30);
        QTest::newRow("problem text, contrast, dark")
            << ThemePalette::problemText() << true << false << true << ThemeColor::bytes(0xFF, 0xC4, 0xBE);
    }
    void variantChoice() {
        QFETCH(AdaptiveColor, colour);
        QFETCH(bool, dark);
        QFETCH(bool, desktopContrast);
        QFETCH(bool, chosenContrast);
        QFETCH(ThemeColor, expected);
        QCOMPARE(colour.resolve(Appearance{dark, desktopContrast}, chosenContrast), expected);
    }

    void washEdgeBlendsTowardBlack() {
        const ThemeColor edge = ThemePalette::washEdge(ColourWash::blue).light;
        QCOMPARE(edge.alpha, 1.0);
        // The edge is the wash colour mixed with 6% black, so red is 207 / 255 * 0.94, about
        // 0.763. It is opaque, although the wash itself has an alpha of 0.42.
        QVERIFY(qAbs(edge.rgb.red - 0xCF / 255.0 * 0.94) < 1e-12);
        // Without a wash there is no colour to darken, so the edge is a faint black, and the
        // strong colour and the swatch are absent. Callers have to test those two before using
        // them.
        QCOMPARE(ThemePalette::washEdge(ColourWash::none).light, ThemeColor::black(0.10));
        QVERIFY(!ThemePalette::chosenStrong(ColourWash::none));
        QVERIFY(!ThemePalette::washSwatch(ColourWash::none));
        QCOMPARE(ThemePalette::chosenStrong(ColourWash::rose)->dark, ThemeColor::bytes(0xA1, 0x42, 0x6A));
    }

    void rescale_data() {
        QTest::addColumn<double>("oldScale");
        QTest::addColumn<double>("newScale");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("expected"); // 0: nothing to do
        // An empty ratio means that sizes stay as they are: either the scale did not change, or
        // the old scale is zero or negative and cannot be divided by.
        QTest::newRow("no change") << 1.0 << 1.0 << 12.0 << 0.0;
        QTest::newRow("from zero") << 0.0 << 1.15 << 12.0 << 0.0;
        QTest::newRow("from negative") << -1.0 << 1.15 << 12.0 << 0.0;
        QTest::newRow("larger") << 1.0 << 1.3 << 12.0 << 15.6;
        // Undoes the row above: the ratio is 1.0 / 1.3, and 15.6 times that is 12 again. A size
        // can therefore be rescaled without knowing its design size.
        QTest::newRow("back") << 1.3 << 1.0 << 15.6 << 12.0;
    }
    void rescale() {
        QFETCH(double, oldScale);
        QFETCH(double, newScale);
        QFETCH(double, size);
        QFETCH(double, expected);
        const std::optional<double> ratio = TextScale::rescaleRatio(oldScale, newScale);
        if (expected == 0) {
            QVERIFY(!ratio);
            return;
        }
        QVERIFY(ratio);
        // A fuzzy comparison, since neither 1.3 nor 15.6 has an exact binary form.
        QVERIFY(qFuzzyCompare(size * *ratio, expected));
    }

    void designSizesRoundHalvesAwayFromZero() {
        // points() rounds to whole points and halfPoints() to the nearest half. For 12 at 1.3 the
        // product 15.6 doubles to 31.2, rounds to 31 and halves to 15.5.
        QCOMPARE(TextScale::points(52, 1.0), 52.0);
        QCOMPARE(TextScale::points(34, 1.15), 39.0);     // 39.1
        QCOMPARE(TextScale::points(10, 1.15), 12.0);     // 11.5
        QCOMPARE(TextScale::halfPoints(13, 1.15), 15.0); // 14.95
        QCOMPARE(TextScale::halfPoints(12, 1.3), 15.5);  // 15.6
    }
};

BRINDLET_TEST(TestThemePalette)
#include "tst_ThemePalette.moc"
