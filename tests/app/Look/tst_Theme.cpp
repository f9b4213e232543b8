/*
 * Checks the look of the application: adaptive colours, drawn symbols, text scaling and the fill
 * view. Theme holds its text scale and contrast choice as state shared by the whole program, so
 * cleanup puts both back after each test. Drawing is judged by the alpha or colour of chosen
 * pixels. The text tests work on real widgets, and one of them runs a whole AppLook to see that
 * the application font changes and returns.
 */
#include "TestRegistry.h"

#include "app/Kit/FillView.h"
#include "app/Look/AppLook.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Theme.h"
#include "core/LaunchOptions.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace brindlet;

namespace {

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x21));
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failure, so a
    // changed scale or contrast does not reach the next test.
    void cleanup() {
        Theme::setTextScale(1.0);
        Theme::setHighContrast(false);
    }

    void contrastFollowsTheChoiceAndTheWidget() {
        QWidget dark;
        dark.setPalette(darkPalette());
        QWidget light;
        light.setPalette(QPalette(Qt::white));
        Theme::setHighContrast(true);
        // The colour is worked out at the time of the call from the contrast choice and the
        // widget's palette: the same request gives another colour once the choice is switched.
        QCOMPARE(Theme::color(ThemePalette::divider(), &dark), QColor::fromRgbF(1, 1, 1, 0.5f));
        Theme::setHighContrast(false);
        QCOMPARE(Theme::color(ThemePalette::divider(), &dark), QColor::fromRgbF(0, 0, 0, 0.5f));
        QCOMPARE(Theme::color(ThemePalette::divider(), &light), QColor::fromRgbF(0, 0, 0, 0.1f));
    }

    void theSquareChecklistIsDrawnAtItsPointSize() {
        const QImage image = Theme::squareChecklistImage(120);
        // The image is larger than the point size by a factor of 1.25: 120 x 1.25 = 150.
        QCOMPARE(image.size(), QSize(150, 150));
        // The first line: 9.5 thick around y 35.5, from x 84 to 140 with round caps.
        QCOMPARE(alphaAt(image, 110, 35), 255);
        // Half of 9.5 on either side of 35.5 covers y from 30.75 to 40.25, so 32 and 39 are solid
        // while 29 and 42 are clear. The round caps add 4.75 at the ends, from x 79.25 to 144.75,
        // which leaves 78 and 146 clear.
        QCOMPARE(alphaAt(image, 110, 32), 255);
        QCOMPARE(alphaAt(image, 110, 39), 255);
        QCOMPARE(alphaAt(image, 110, 29), 0);
        QCOMPARE(alphaAt(image, 110, 42), 0);
        QCOMPARE(alphaAt(image, 78, 35), 0);
        QCOMPARE(alphaAt(image, 146, 35), 0);
        // The filled box with its tick cut out; the second box is only an outline.
        QCOMPARE(alphaAt(image, 22, 20), 255);
        QCOMPARE(alphaAt(image, 36, 45), 0);
        QCOMPARE(alphaAt(image, 23, 100), 255);
        QCOMPARE(alphaAt(image, 39, 104), 0);
    }

    void aVerticalGripIsCentred() {
        // The grip is 4 by 36 in the middle of the area: (10 - 4) / 2 = 3 and (100 - 36) / 2 = 32.
        // The horizontal case swaps the two.
        QCOMPARE(Theme::gripRect(QRectF(0, 0, 10, 100), true), QRectF(3, 32, 4, 36));
        QCOMPARE(Theme::gripRect(QRectF(0, 0, 100, 10), false), QRectF(32, 3, 36, 4));
    }

    void everySymbolOfTheSetDraws() {
        const QStringList files = QDir(QStringLiteral(BRINDLET_SOURCE_DIR "/resources/icons/symbols"))
                                      .entryList({QStringLiteral("*.svg")});
        // A wrong directory gives an empty list, and the loop below would then pass with almost
        // nothing tested.
        QVERIFY(files.size() >= 16);
        QStringList names{QStringLiteral("brindlet.checklist.square")};
        for (const QString& file : files)
            names.append(file.chopped(4));
        for (const QString& name : names) {
            const QIcon icon = Theme::symbol(name, 13, QFont::Medium, name, Qt::black);
            QVERIFY2(!icon.isNull(), qPrintable(name));
            const QImage image = icon.pixmap(Theme::symbolSize(icon)).toImage();
            // An icon can be valid and still blank, so the visible pixels are counted: the
            // comparison adds 1 for a pixel with alpha above 50.
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += qAlpha(image.pixel(x, y)) > 50;
            QVERIFY2(ink > 10, qPrintable(name));
            QCOMPARE(Theme::symbolLabel(icon), name);
        }
        QVERIFY(Theme::symbol(QStringLiteral("no.such.symbol"), 13).isNull());
    }

    void symbolsAreDrawnAnewAtANewTextSize() {
        const QIcon icon = Theme::symbol(QStringLiteral("brindlet.checklist.square"), 15);
        QCOMPARE(Theme::symbolSize(icon), QSize(19, 19)); // 15 x 1.25 = 18.75
        Theme::setTextScale(1.15);
        // The icon is the sole argument, so it has to carry its symbol and its unscaled size of 15
        // with it. An icon made from a plain pixmap carries neither and gives no result.
        const std::optional<QIcon> anew = Theme::symbolAnew(icon);
        QVERIFY(anew);
        QCOMPARE(Theme::symbolSize(*anew), QSize(22, 22)); // 17.25 x 1.25 = 21.56
        QVERIFY(!Theme::symbolAnew(QIcon(QPixmap(8, 8))));
    }

    void textIsRescaledOnceAndBack() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* sized = new QLabel(QStringLiteral("Sized"));
        QFont font = sized->font();
        font.setPointSizeF(12);
        sized->setFont(font);
        auto* inherited = new QLabel(QStringLiteral("Inherited"));
        layout->addWidget(sized);
        layout->addWidget(inherited);
        const double windowSize = window.font().pointSizeF();
        // rescaleText is given no widgets and has to find them itself, so the window is shown
        // before it is called.
        window.show();

        Theme::rescaleText(1.0, 1.0);
        // Neither call may change anything: the first has equal scales, and the second has an old
        // scale of 0, from which no ratio can be formed.
        Theme::rescaleText(0, 1.15);
        QCOMPARE(sized->font().pointSizeF(), 12.0);

        Theme::rescaleText(1.0, 1.3);
        QVERIFY(qFuzzyCompare(sized->font().pointSizeF(), 15.6));
        // The inherited size grows once, by 1.3. Scaling both the window and the label that
        // inherits from it would give 1.3 x 1.3 = 1.69.
        QVERIFY(qFuzzyCompare(inherited->font().pointSizeF(), windowSize * 1.3));
        Theme::rescaleText(1.3, 1.0);
        QVERIFY(qFuzzyCompare(sized->font().pointSizeF(), 12.0));
        QVERIFY(qFuzzyCompare(inherited->font().pointSizeF(), windowSize));
    }

    // Windows made at the text size of a start, live or after a restart, take it too: a menu and
    // a window's text without a size of their own; the look gone, the desktop's size is back.
    void newWindowsTakeTheTextSize_data() {
        QTest::addColumn<bool>("live");
        QTest::newRow("at start") << false;
        QTest::newRow("live") << true;
    }
    void newWindowsTakeTheTextSize() {
        QFETCH(bool, live);
        const double desktop = QApplication::font().pointSizeF();
        SettingsStore settings{SettingsDocument(), nullptr};
        {
            if (!live)
                settings.set(Setting::textSize(), TextSize::larger);
            AppLook look(settings, LaunchOptions{}, std::make_unique<LookProvider>());
            look.readIntoTheme();
            if (live) {
                // In the live case the look has already been read into the theme at the old size,
                // and the test tells it by name which setting changed.
                settings.set(Setting::textSize(), TextSize::larger);
                look.settingChanged(Setting::textSize().name());
            }
            QMenu menu;
            QVERIFY(qFuzzyCompare(menu.font().pointSizeF(), desktop * 1.3));
            QWidget bar;
            auto* message = new QLabel(QStringLiteral("Brindlet only helps while it is running."), &bar);
            QVERIFY(qFuzzyCompare(message->font().pointSizeF(), desktop * 1.3));
        }
        QCOMPARE(QApplication::font().pointSizeF(), desktop);
    }

    void aDecorationLetsClicksThrough() {
        QWidget parent;
        parent.resize(100, 100);
        auto* fill = new FillView(&parent);
        fill->setGeometry(0, 0, 100, 100);
        QCOMPARE(parent.childAt(50, 50), fill);
        fill->setDecoration(true);
        // childAt passes over the decoration, and with no other child at that point it returns
        // null, so a click there goes to the parent.
        QCOMPARE(parent.childAt(50, 50), nullptr);
    }

    void aFillFollowsTheAppearance() {
        FillView fill;
        fill.resize(20, 20);
        fill.fillColor =
            AdaptiveColor{ThemeColor::bytes(0xFF, 0xFF, 0xFF), ThemeColor::bytes(0x2B, 0x2B, 0x2E), {}, {}};
        // The first of the two colours is for a light palette, the second for a dark one. This
        // grab relies on the default palette counting as light.
        QCOMPARE(fill.grab().toImage().pixelColor(10, 10), QColor(0xFF, 0xFF, 0xFF));
        // A new palette is enough to switch the colour; fillColor is not set again.
        fill.setPalette(darkPalette());
        QCOMPARE(fill.grab().toImage().pixelColor(10, 10), QColor(0x2B, 0x2B, 0x2E));
    }
};

BRINDLET_TEST(TestTheme)
#include "tst_Theme.moc"
