/*
 * Draws a checkbox and a menu through LookStyle on a dark palette and judges the result by its
 * pixels. Both tests grab the widget into an image, save it among the test artifacts and scan one
 * rectangle of it: the checkbox for the strongest contrast with the ground, the menu for the
 * brightest pixel. The rectangles are in logical coordinates, so x and y are multiplied by the
 * image's device pixel ratio before a pixel is read.
 */
#include "TestRegistry.h"
#include "app/Look/LookStyle.h"
#include "core/Look/Contrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QStyleOption>
#include <QTest>

using namespace brindlet;

namespace {

// The application's dark ground and fields.
QPalette dark() {
    QPalette palette = QApplication::palette();
    const QColor text(0xea, 0xea, 0xec);
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::Button, QColor(0x2b, 0x2b, 0x2e));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    // setColor without a group writes to every colour group, so the disabled grey has to come
    // after the loop above, which would otherwise overwrite it.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x84));
    return palette;
}

Contrast::RGB rgb(const QColor& colour) {
    return Contrast::RGB::fromBytes(colour.red(), colour.green(), colour.blue());
}

} // namespace

class TestLookStyle : public QObject {
    Q_OBJECT

private slots:
    // An unticked box on the dark ground: its edge reaches 3:1 against the ground, enabled.
    void anUntickedBoxStandsOutInTheDark() {
        // setStyle does not take ownership: the style is declared before the box so that it is
        // destroyed after it.
        LookStyle style(QApplication::style()->name());
        QCheckBox box(QStringLiteral("Open at login"));
        box.setStyle(&style);
        box.setPalette(dark());
        box.setAutoFillBackground(true);
        box.resize(box.sizeHint());
        QStyleOptionButton option;
        option.initFrom(&box);
        const QRect indicator = style.subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        const QImage shot = box.grab().toImage();
        QVERIFY(shot.save(test::artifactsPath(QStringLiteral("look-style-dark-checkbox.png"))));
        // Two colours cannot have a ratio below 1, so the search starts there. A single pixel at 3
        // or more is enough to pass.
        double best = 1;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                best = std::max(best, Contrast::ratio(rgb(shot.pixelColor(x * shot.devicePixelRatio(),
                                                                          y * shot.devicePixelRatio())),
                                                      rgb(dark().color(QPalette::Window))));
        QVERIFY2(best >= 3, qPrintable(QString::number(best)));
    }

    // A greyed menu line on the dark ground is drawn once: nothing in it is brighter than its
    // grey, as a light shadow drawn beside the text would be.
    void aGreyedMenuLineIsDrawnOnce() {
        LookStyle style(QApplication::style()->name());
        QMenu menu;
        menu.setStyle(&style);
        menu.setPalette(dark());
        QAction* greyed = menu.addAction(QStringLiteral("Brindlet is running"));
        greyed->setEnabled(false);
        menu.addAction(QStringLiteral("Settings"));
        menu.ensurePolished();
        menu.resize(menu.sizeHint());
        const QImage shot = menu.grab().toImage();
        QVERIFY(shot.save(test::artifactsPath(QStringLiteral("look-style-dark-menu.png"))));
        // The scan keeps to the disabled line, because the enabled line below it has text of
        // lightness 235.
        const QRect line = menu.actionGeometry(greyed);
        const int grey = QColor(0x80, 0x80, 0x84).lightness();
        int brightest = 0;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left(); x <= line.right(); ++x)
                brightest = std::max(
                    brightest,
                    shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio()).lightness());
        // The grey has lightness (128 + 132) / 2 = 130, so the limit is 138, far below the 235 of
        // enabled text.
        QVERIFY2(brightest <= grey + 8, qPrintable(QString::number(brightest)));
    }
};

BRINDLET_TEST(TestLookStyle)
#include "tst_LookStyle.moc"
