/*
 * Checks the tray icon through StatusItemController: the drawn mark, its colour against the
 * desktop's panel, the tooltip with the meeting's text, and hit testing while hidden. The tests
 * read the result from the QSystemTrayIcon and QMenu that the controller exposes. The tooltip is
 * compared right after setMeeting, whereas the menu is read only after aboutToShow, which rebuilds
 * it.
 */
#include "TestRegistry.h"

#include "app/Look/LookProvider.h"
#include "app/StatusItem/AppMenu.h"
#include "app/StatusItem/Brand.h"
#include "app/StatusItem/StatusItemController.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// Any pixel that is not fully transparent counts, whatever its colour. An icon that yields a null
// pixmap has no rows to scan and gives false.
bool hasInk(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

class TestStatusItem : public QObject {
    Q_OBJECT

private slots:
    void ourMarkIsDrawn() {
        QVERIFY(hasInk(Brand::menuBarMark(), 22));
        QVERIFY(hasInk(Brand::applicationIcon(), 64));
        Brand::applicationIcon().pixmap(256, 256).save(test::artifactsPath(u"brindlet-mark.png"_s));
        // The mark is also painted on a dark ground at 88 pixels, four times the 22 checked above,
        // and saved so that a person can look at it.
        QImage tray(88, 88, QImage::Format_ARGB32);
        tray.fill(QColor(0x30, 0x30, 0x30));
        QPainter(&tray).drawPixmap(0, 0, Brand::menuBarMark().pixmap(88, 88));
        tray.save(test::artifactsPath(u"brindlet-tray-mark.png"_s));
        StatusItemController status({}, DistributionChannel::direct);
        QVERIFY(!status.item().icon().isNull());
        QCOMPARE(status.item().contextMenu(), &status.menu());
        QCOMPARE(status.item().toolTip(),
                 u"Brindlet: scroll down at the top edge of the screen to open the panel."_s);
    }

    // The mark reads on the tray's panel, light or dark as the desktop is, whatever Brindlet's own
    // theme; it follows the desktop and is handed over as a mask, for a tray that tints it.
    void theMarkReadsOnItsPanel_data() {
        QTest::addColumn<bool>("darkDesktop");
        QTest::newRow("dark panel") << true;
        QTest::newRow("light panel") << false;
    }
    void theMarkReadsOnItsPanel() {
        QFETCH(bool, darkDesktop);
        const QColor darkPanel(0x30, 0x30, 0x30);
        const QColor lightPanel(0xDC, 0xDA, 0xD5);
        // The palette belongs to the whole application, so it is kept here and put back at the end
        // for the tests that follow.
        const QPalette before = QGuiApplication::palette();
        // Lightness runs from 0 to 255. The dark panel's is 48, so a difference above 120 needs
        // ink lighter than 168; the light panel's is about 217, which needs ink darker than about
        // 97. No single ink passes on both, so the mark has to change with the desktop.
        const auto contrast = [](const StatusItemController& status, const QColor& ground) {
            // The filled top of the window in the mark.
            const QColor ink = status.item().icon().pixmap(22, 22).toImage().pixelColor(11, 7);
            return std::abs(ink.lightness() - ground.lightness());
        };
        // Brindlet's theme is the other one.
        QApplication::setPalette(QPalette(darkDesktop ? lightPanel : darkPanel));
        // Declared before the controller, which is given its address, so that it is destroyed
        // after it.
        LookProvider desktop(LookProvider::Values{false, false, darkDesktop});
        StatusItemController status({}, DistributionChannel::direct, &desktop);
        QVERIFY(status.item().icon().isMask());
        QVERIFY2(contrast(status, darkDesktop ? darkPanel : lightPanel) > 120,
                 "the mark is lost on the panel");
        // Now the application's palette matches the desktop while the desktop's values stay the
        // same. The contrast must hold as before, which shows that the palette has no say in the
        // ink.
        QApplication::setPalette(QPalette(darkDesktop ? darkPanel : lightPanel));
        QVERIFY2(contrast(status, darkDesktop ? darkPanel : lightPanel) > 120, "the mark followed our theme");
        // Only the desktop changes here, so the same controller must redraw its mark for the
        // opposite panel and still hand it over as a mask.
        desktop.setValues(LookProvider::Values{false, false, !darkDesktop});
        QVERIFY(status.item().icon().isMask());
        QVERIFY2(contrast(status, darkDesktop ? lightPanel : darkPanel) > 120,
                 "the mark did not follow the desktop");
        QApplication::setPalette(before);
    }

    // A tray icon has no room for text: the meeting goes into the tooltip and the menu.
    void meetingTextInTooltipAndMenu() {
        StatusItemController status({}, DistributionChannel::direct);
        status.setMeeting(u"Standup in 5 min"_s);
        QCOMPARE(
            status.item().toolTip(),
            u"Standup in 5 min\nBrindlet: scroll down at the top edge of the screen to open the panel."_s);
        // The menu takes up the meeting's text when it opens, so the signal has to come before its
        // entries are read.
        emit status.menu().aboutToShow();
        const QAction* text = status.menu().actions().value(0);
        QCOMPARE(text->objectName(), QString::fromLatin1(AppMenu::meetingTextID));
        QCOMPARE(text->text(), u"Standup in 5 min"_s);
        // The text is there to be read, not chosen, so its item is disabled and set apart by a
        // separator.
        QVERIFY(!text->isEnabled());
        QVERIFY(status.menu().actions().value(1)->isSeparator());

        status.setMeeting(std::nullopt);
        QCOMPARE(status.item().toolTip(), StatusItemController::standardToolTip());
        emit status.menu().aboutToShow();
        // With the meeting cleared, the panel item is first again, so neither the text nor its
        // separator has stayed behind.
        QCOMPARE(status.menu().actions().value(0)->objectName(), u"togglePanel"_s);
    }

    void aHiddenIconContainsNoPoint() {
        StatusItemController status({}, DistributionChannel::direct);
        status.setVisible(false);
        QVERIFY(!status.isVisible());
        QVERIFY(!status.contains(QPointF(0, 0)));
        const QRect frame = status.item().geometry();
        // The centre of the reported frame is the point most likely to count as inside, so this
        // shows that being hidden overrides whatever geometry the tray still reports.
        QVERIFY(!status.contains(QPointF(frame.center())));
    }
};

BRINDLET_TEST(TestStatusItem)
#include "tst_StatusItem.moc"
