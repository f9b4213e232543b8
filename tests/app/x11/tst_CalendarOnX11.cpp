#include "../Calendar/CalendarColumnFixture.h"
#include "Reach.h"
#include "TestRegistry.h"
#include "XTestPointer.h"
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/DayCellView.h"
#include "app/Calendar/MonthView.h"
#include "platform/Desktop/DesktopEvents.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

void click(XTestPointer& pointer, const QPoint& at) {
    pointer.moveTo(at);
    pointer.button(true);
    pointer.button(false);
}

} // namespace

// The day popover of a narrow Calendar column never grabs the pointer: real clicks through XTest
// under a window manager.
class TestCalendarOnX11 : public QObject {
    Q_OBJECT

    QProcess m_manager;

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        m_manager.start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(m_manager.waitForStarted());
    }

    void cleanupTestCase() {
        m_manager.terminate();
        m_manager.waitForFinished();
    }

    void theDayPopoverFollowsCellsAndClosesOutside() {
        CalendarColumnFixture f;
        f.make();
        const auto desktop = DesktopEvents::make();
        CalendarColumnView* column = f.controller->columnView();
        column->watchDesktop(desktop.get());
        column->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        column->setGeometry(120, 120, 300, 290);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column));
        f.controller->show();

        XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const auto cellOf = [&](int day) {
            for (DayCellView* cell : column->monthView()->dayViews())
                if (cell->isVisible() && cell->inMonth() && cell->day().date().day() == day)
                    return cell;
            return static_cast<DayCellView*>(nullptr);
        };
        const auto open = [&] {
            click(pointer, cellOf(12)->mapToGlobal(cellOf(12)->rect().center()));
            QTRY_VERIFY(column->dayPopover() && column->dayPopover()->isVisible());
        };

        open();
        const QPoint first = column->dayPopover()->pos();
        // Another cell: the click reaches the month and the popover moves under it.
        click(pointer, cellOf(20)->mapToGlobal(cellOf(20)->rect().center()));
        QTRY_COMPARE(f.controller->selectedDay().date().day(), 20);
        QTRY_VERIFY(column->dayPopover() && column->dayPopover()->pos() != first);

        // Elsewhere in the panel: the month's title.
        click(pointer, column->mapToGlobal(QPoint(column->width() - 4, 4)));
        QTRY_VERIFY(!column->dayPopover());

        // Escape closes it and goes no further.
        open();
        QTest::keyClick(column->window()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!column->dayPopover());

        // A click in another client's window.
        const QString xmessage = QStandardPaths::findExecutable(QStringLiteral("xmessage"));
        BRINDLET_REQUIRE(!xmessage.isEmpty(), "needs xmessage (x11-utils)");
        QProcess other;
        other.start(xmessage, {QStringLiteral("-geometry"), QStringLiteral("300x120+600+500"),
                               QStringLiteral("other")});
        QVERIFY(other.waitForStarted());
        // Mapped once the window manager has it.
        const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
        QTRY_COMPARE_WITH_TIMEOUT(
            QProcess::execute(xwininfo, {QStringLiteral("-name"), QStringLiteral("xmessage")}), 0, 10000);
        open();
        click(pointer, QPoint(700, 540));
        QTRY_VERIFY(!column->dayPopover());
        other.kill();
        other.waitForFinished();
    }
};

BRINDLET_TEST(TestCalendarOnX11)
#include "tst_CalendarOnX11.moc"
