/*
 * Checks the colour arithmetic behind readable text: reading hex colours, luminance, contrast
 * ratio, blending, and the search for a readable variant of a colour. The table tests feed each
 * row of a _data slot to the slot of the same name, while the others work out their expected
 * values from the sRGB formulas.
 */
#include "TestRegistry.h"

#include "core/Look/Contrast.h"
#include "core/Look/ReadableColors.h"

#include <QTest>

using namespace brindlet;
using Contrast::RGB;

Q_DECLARE_METATYPE(RGB)
Q_DECLARE_METATYPE(std::optional<RGB>)

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void hexIsReadStrictly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<RGB>>("expected");
        const RGB dodger = RGB::fromBytes(30, 144, 255);
        // One leading "#" is optional, and exactly six hex digits must follow in either case.
        // Anything else gives an empty optional, including forms a general number parser might
        // take, such as a leading sign.
        QTest::newRow("upper") << "1E90FF" << std::optional(dodger);
        QTest::newRow("lower with #") << "#1e90ff" << std::optional(dodger);
        QTest::newRow("three digits") << "#1EF" << std::optional<RGB>();
        QTest::newRow("seven characters") << "1E90FF0" << std::optional<RGB>();
        QTest::newRow("not hex") << "1E90FG" << std::optional<RGB>();
        QTest::newRow("a sign is no digit") << "+E90FF" << std::optional<RGB>();
        QTest::newRow("two #") << "##1E90F" << std::optional<RGB>();
    }
    void hexIsReadStrictly() {
        QFETCH(QString, text);
        QFETCH(std::optional<RGB>, expected);
        QCOMPARE(RGB::fromHex(text), expected);
    }

    void luminanceAndRatio() {
        const RGB white{1, 1, 1};
        const RGB black{0, 0, 0};
        QCOMPARE(white.luminance(), 1.0);
        QCOMPARE(black.luminance(), 0.0);
        // The largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21. The order of the two colours
        // does not matter.
        QCOMPARE(Contrast::ratio(black, white), 21.0);
        QCOMPARE(Contrast::ratio(white, black), 21.0);
        QCOMPARE(Contrast::ratio(ReadableColors::problemLight, ReadableColors::problemLight), 1.0);
        // The dark branch of the sRGB curve: 0.04045 / 12.92.
        QCOMPARE(RGB({0.04045, 0.04045, 0.04045}).luminance(), 0.04045 / 12.92);
        // Half the red over black at 0.5.
        QCOMPARE((RGB{1, 0, 0}.over(black, 0.5)), (RGB{0.5, 0, 0}));
    }

    void readableSearch_data() {
        QTest::addColumn<RGB>("colour");
        QTest::addColumn<RGB>("ground");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<RGB>("expected");
        const RGB white{1, 1, 1};
        // White on white: toward black; step 16 gives a ratio of 2.85, step 17 gives 3.09.
        const double d = 17 / 40.0;
        // The search moves in steps of 1/40 and stops at the first one that reaches the wanted
        // ratio, so each channel ends at 1 - 17/40 = 0.575.
        QTest::newRow("white on white") << white << white << 3.0 << RGB{1 - d, 1 - d, 1 - d};
        QTest::newRow("already readable")
            << ReadableColors::problemLight << white << 3.0 << ReadableColors::problemLight;
        // No pair of colours exceeds 21, so a wanted ratio of 22 runs the search to its end: black
        // on a light ground, white on a dark one.
        QTest::newRow("unreachable, light ground") << RGB{0.5, 0.5, 0.5} << white << 22.0 << RGB{0, 0, 0};
        QTest::newRow("unreachable, dark ground") << RGB{0.5, 0.5, 0.5} << RGB{0, 0, 0} << 22.0 << white;
    }
    void readableSearch() {
        QFETCH(RGB, colour);
        QFETCH(RGB, ground);
        QFETCH(double, wanted);
        QFETCH(RGB, expected);
        const RGB found = Contrast::readable(colour, ground, wanted);
        // An absolute tolerance absorbs rounding in the steps and also works for expected channels
        // of 0, where a relative one would demand an exact match.
        QVERIFY(qAbs(found.red - expected.red) < 1e-12);
        QVERIFY(qAbs(found.green - expected.green) < 1e-12);
        QVERIFY(qAbs(found.blue - expected.blue) < 1e-12);
    }

    void theGroundDecidesTheDirection() {
        // Greys on either side of luminance 0.4 (about 0.665 in sRGB).
        const RGB darkish{0.66, 0.66, 0.66};
        const RGB lightish{0.67, 0.67, 0.67};
        QVERIFY(darkish.luminance() <= 0.4);
        QVERIFY(lightish.luminance() > 0.4);
        // Colour and ground are equal, so the ratio starts at 1 and the colour has to move. The
        // greys have luminances of about 0.393 and 0.406: up to 0.4 the search goes toward white,
        // above it toward black.
        QVERIFY(Contrast::readable(darkish, darkish, 1.5).red > darkish.red);
        QVERIFY(Contrast::readable(lightish, lightish, 1.5).red < lightish.red);
    }
};

BRINDLET_TEST(TestContrast)
#include "tst_Contrast.moc"
