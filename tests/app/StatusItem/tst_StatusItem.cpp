#include "TestRegistry.h"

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

    // The mark reads on the tray's panel, light or dark, and follows a change of the palette.
    void theMarkReadsOnItsPanel_data() {
        QTest::addColumn<QColor>("panel");
        QTest::newRow("dark panel") << QColor(0x30, 0x30, 0x30);
        QTest::newRow("light panel") << QColor(0xDC, 0xDA, 0xD5);
    }
    void theMarkReadsOnItsPanel() {
        QFETCH(QColor, panel);
        const QPalette before = QGuiApplication::palette();
        const auto contrast = [](const StatusItemController& status, const QColor& ground) {
            // The filled top of the window in the mark.
            const QColor ink = status.item().icon().pixmap(22, 22).toImage().pixelColor(11, 7);
            return std::abs(ink.lightness() - ground.lightness());
        };
        QApplication::setPalette(QPalette(panel));
        StatusItemController status({}, DistributionChannel::direct);
        QVERIFY2(contrast(status, panel) > 120, "the mark is lost on the panel");
        const QColor other = panel.lightness() < 128 ? QColor(0xDC, 0xDA, 0xD5) : QColor(0x30, 0x30, 0x30);
        QApplication::setPalette(QPalette(other));
        QVERIFY2(contrast(status, other) > 120, "the mark did not follow the palette");
        QApplication::setPalette(before);
    }

    // A tray icon has no room for text: the meeting goes into the tooltip and the menu.
    void meetingTextInTooltipAndMenu() {
        StatusItemController status({}, DistributionChannel::direct);
        status.setMeeting(u"Standup in 5 min"_s);
        QCOMPARE(
            status.item().toolTip(),
            u"Standup in 5 min\nBrindlet: scroll down at the top edge of the screen to open the panel."_s);
        emit status.menu().aboutToShow();
        const QAction* text = status.menu().actions().value(0);
        QCOMPARE(text->objectName(), QString::fromLatin1(AppMenu::meetingTextID));
        QCOMPARE(text->text(), u"Standup in 5 min"_s);
        QVERIFY(!text->isEnabled());
        QVERIFY(status.menu().actions().value(1)->isSeparator());

        status.setMeeting(std::nullopt);
        QCOMPARE(status.item().toolTip(), StatusItemController::standardToolTip());
        emit status.menu().aboutToShow();
        QCOMPARE(status.menu().actions().value(0)->objectName(), u"togglePanel"_s);
    }

    void aHiddenIconContainsNoPoint() {
        StatusItemController status({}, DistributionChannel::direct);
        status.setVisible(false);
        QVERIFY(!status.isVisible());
        QVERIFY(!status.contains(QPointF(0, 0)));
        const QRect frame = status.item().geometry();
        QVERIFY(!status.contains(QPointF(frame.center())));
    }
};

BRINDLET_TEST(TestStatusItem)
#include "tst_StatusItem.moc"
