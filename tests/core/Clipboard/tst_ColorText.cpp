/*
 * Checks colours in both directions: text read into red, green, blue and alpha components, and
 * components written as hex, rgb or hsl text. Each _data method fills a table, and Qt Test runs
 * the slot of the same name once per row. The last pair goes through Clip, which decides from
 * kind, text, concealment and stored colour whether there is a swatch. An empty optional stands
 * throughout for text that is no colour or a clip without a swatch.
 */
#include "TestRegistry.h"
#include "core/Clipboard/Clip.h"
#include "core/Clipboard/ColorText.h"

#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

using Components = std::optional<QList<double>>;
// Table columns and QFETCH pass values through Qt's meta-type system, so the optional type is
// declared to it.
Q_DECLARE_METATYPE(Components)

namespace {

// Two missing colours match, and a missing one never matches a present one. The tolerance absorbs
// floating-point error from divisions by 255 and from hue conversion.
bool near(const Components& a, const Components& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->size() != b->size())
        return false;
    for (qsizetype i = 0; i < a->size(); ++i) {
        if (std::abs((*a)[i] - (*b)[i]) > 1e-9)
            return false;
    }
    return true;
}

Components rgba(double r, double g, double b, double a = 1) {
    return QList<double>{r, g, b, a};
}

} // namespace

class TestColorText : public QObject {
    Q_OBJECT

private slots:
    void reading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Components>("components");
        const Components none;
        const Components cyan = rgba(0, 1, 1);
        QTest::newRow("#FFF") << u"#FFF"_s << rgba(1, 1, 1);
        QTest::newRow("#fff") << u"#fff"_s << rgba(1, 1, 1);
        // After # the alpha byte comes last: 80 is 128, so alpha is 128 / 255. After 0x it comes
        // first, as in the 0X80FF0000 row.
        QTest::newRow("#ff000080") << u"#ff000080"_s << rgba(1, 0, 0, 128 / 255.0);
        QTest::newRow("#abcde") << u"#abcde"_s << none;
        QTest::newRow("#ggg") << u"#ggg"_s << none;
        QTest::newRow("0X80FF0000") << u"0X80FF0000"_s << rgba(1, 0, 0, 128 / 255.0);
        QTest::newRow("0xff0000") << u"0xff0000"_s << rgba(1, 0, 0);
        // The three-digit short form is read after # but not after 0x.
        QTest::newRow("0xfff") << u"0xfff"_s << none;
        // Six bare digits are read when they mix letters and numerals. The next two rows, all
        // letters and all numerals, are refused because such text may be an ordinary word or
        // number.
        QTest::newRow("ff0000") << u"ff0000"_s << rgba(1, 0, 0);
        QTest::newRow("ffffff") << u"ffffff"_s << none;
        QTest::newRow("123456") << u"123456"_s << none;
        // A trailing semicolon is dropped, and aa is 170, so blue is 170 / 255 = 2/3.
        QTest::newRow("ff00aa;") << u"ff00aa;"_s << rgba(1, 0, 2 / 3.0);
        QTest::newRow("RGB spaced") << u"  RGB( 255 , 0 , 0 )  "_s << rgba(1, 0, 0);
        QTest::newRow("rgb slash alpha") << u"rgb(255 0 0 / 50%)"_s << rgba(1, 0, 0, 0.5);
        QTest::newRow("rgb percent") << u"rgb(100%, 0%, 0%)"_s << rgba(1, 0, 0);
        QTest::newRow("rgba three") << u"rgba(255, 0, 0)"_s << rgba(1, 0, 0);
        // Finite channels outside the range are clamped, 300 to 255 and -5 to 0, whereas a nan
        // channel makes the whole text unreadable.
        QTest::newRow("rgb clamped") << u"rgb(300, -5, 0)"_s << rgba(1, 0, 0);
        QTest::newRow("rgb two") << u"rgb(255, 0)"_s << none;
        QTest::newRow("rgb five") << u"rgb(1, 2, 3, 4, 5)"_s << none;
        QTest::newRow("rgb nan") << u"rgb(nan, 0, 0)"_s << none;
        QTest::newRow("cmyk") << u"cmyk(0, 0, 0, 0)"_s << none;
        // Half a turn, 200 grad and a plain 180 are the same hue, cyan. Saturation and lightness
        // may omit the percent sign.
        QTest::newRow("hsl turn") << u"hsl(0.5turn 100% 50%)"_s << cyan;
        QTest::newRow("hsl grad") << u"hsl(200grad, 100%, 50%)"_s << cyan;
        QTest::newRow("hsl plain") << u"hsl(180, 100, 50)"_s << cyan;
        // Hue wraps instead of clamping: -120 becomes 240, which is blue.
        QTest::newRow("hsl negative") << u"hsl(-120, 100%, 50%)"_s << rgba(0, 0, 1);
        QTest::newRow("hsl hue percent")
            << u"hsl(120%, 50%, 50%)"_s << ColorText::components(u"hsl(120, 50%, 50%)"_s);
        // The 200 spaces around the colour do not prevent reading, unlike in the clip swatch test
        // below, where trailing spaces count towards the size.
        QTest::newRow("padded") << QString(100, u' ') + u"#fff"_s + QString(100, u' ') << rgba(1, 1, 1);
        QTest::newRow("65 characters") << u"#"_s + QString(64, u'f') << none;
    }
    void reading() {
        QFETCH(QString, text);
        QFETCH(Components, components);
        const Components read = ColorText::components(text);
        QVERIFY2(near(read, components), qPrintable(read ? QDebug::toString(*read) : u"nothing"_s));
    }

    void writing_data() {
        QTest::addColumn<QList<double>>("components");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("rgb");
        QTest::addColumn<QString>("hsl");
        QTest::newRow("red") << QList<double>{1, 0, 0} << u"#FF0000"_s << u"rgb(255, 0, 0)"_s
                             << u"hsl(0, 100%, 50%)"_s;
        // Channels are rounded to bytes: 0.5 * 255 = 127.5 gives 128, hex 80. The rgb and hsl
        // forms keep alpha as a fraction.
        QTest::newRow("half red") << QList<double>{1, 0, 0, 0.5} << u"#FF000080"_s
                                  << u"rgba(255, 0, 0, 0.5)"_s << u"hsla(0, 100%, 50%, 0.5)"_s;
        // Hue and saturation come from the unrounded components. The maximum is 0.75 and the
        // minimum 0.25, so lightness and saturation are both 0.5, and hue is 60 * (4 + 0.25 / 0.5)
        // = 270.
        QTest::newRow("purple") << QList<double>{0.5, 0.25, 0.75} << u"#8040BF"_s << u"rgb(128, 64, 191)"_s
                                << u"hsl(270, 50%, 50%)"_s;
        QTest::newRow("blue alpha") << QList<double>{0.2, 0.4, 0.6, 0.8} << u"#336699CC"_s
                                    << u"rgba(51, 102, 153, 0.8)"_s << u"hsla(210, 50%, 40%, 0.8)"_s;
        // Text alpha keeps two decimals, 0.33, while hex rounds 0.333 * 255 = 84.9 to 85, hex 55.
        QTest::newRow("third") << QList<double>{1, 0, 0, 0.333} << u"#FF000055"_s
                               << u"rgba(255, 0, 0, 0.33)"_s << u"hsla(0, 100%, 50%, 0.33)"_s;
        // Whether alpha is written depends on its value before rounding. 0.9985 still gives the
        // alpha forms although it prints as 1, while 0.999 in the next row gives the opaque forms.
        QTest::newRow("nearly opaque") << QList<double>{1, 1, 1, 0.9985} << u"#FFFFFFFF"_s
                                       << u"rgba(255, 255, 255, 1)"_s << u"hsla(0, 0%, 100%, 1)"_s;
        QTest::newRow("opaque enough") << QList<double>{1, 1, 1, 0.999} << u"#FFFFFF"_s
                                       << u"rgb(255, 255, 255)"_s << u"hsl(0, 0%, 100%)"_s;
        // An empty list is written as white, so callers get text without checking the length
        // first.
        QTest::newRow("none") << QList<double>{} << u"#FFFFFF"_s << u"rgb(255, 255, 255)"_s
                              << u"hsl(0, 0%, 100%)"_s;
        // NaN becomes 0, 1.2 becomes 1 and -3 becomes 0, leaving pure green.
        QTest::newRow("out of range") << QList<double>{qQNaN(), 1.2, -3} << u"#00FF00"_s
                                      << u"rgb(0, 255, 0)"_s << u"hsl(120, 100%, 50%)"_s;
    }
    void writing() {
        QFETCH(QList<double>, components);
        QFETCH(QString, hex);
        QFETCH(QString, rgb);
        QFETCH(QString, hsl);
        QCOMPARE(ColorText::text(components, ColorFormat::hex), hex);
        QCOMPARE(ColorText::text(components, ColorFormat::rgb), rgb);
        QCOMPARE(ColorText::text(components, ColorFormat::hsl), hsl);
        // This format has no text of its own, so the result is empty for every row.
        QCOMPARE(ColorText::text(components, ColorFormat::asCopied), std::nullopt);
    }

    void swatch_data() {
        QTest::addColumn<ClipKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("concealed");
        QTest::addColumn<Components>("color");
        QTest::addColumn<Components>("swatch");
        const Components none;
        QTest::newRow("text") << ClipKind::text << u"#f00"_s << false << none << rgba(1, 0, 0);
        QTest::newRow("concealed") << ClipKind::text << u"#f00"_s << true << none << none;
        // Five characters and 60 spaces make 65 bytes, and the clip then yields no swatch even
        // though its start reads as a colour.
        QTest::newRow("65 bytes") << ClipKind::text << u"#f00;"_s + QString(60, u' ') << false << none
                                  << none;
        // A colour clip uses its stored components and ignores the text. They must number four, so
        // the next row, without alpha, gives none.
        QTest::newRow("colour") << ClipKind::color << u"x"_s << false << rgba(0, 1, 0) << rgba(0, 1, 0);
        QTest::newRow("colour of three")
            << ClipKind::color << u"x"_s << false << Components(QList<double>{1, 0, 0}) << none;
        QTest::newRow("link") << ClipKind::link << u"#f00"_s << false << none << none;
    }
    void swatch() {
        QFETCH(ClipKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, concealed);
        QFETCH(Components, color);
        QFETCH(Components, swatch);
        Clip clip;
        clip.kind = kind;
        clip.text = text;
        clip.isConcealed = concealed;
        clip.color = color;
        QCOMPARE(clip.swatchColor(), swatch);
    }
};

BRINDLET_TEST(TestColorText)
#include "tst_ColorText.moc"
