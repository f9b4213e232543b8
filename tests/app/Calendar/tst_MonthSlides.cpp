#include "CalendarColumnFixture.h"
#include "TestRegistry.h"
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/DayCellView.h"
#include "app/Calendar/MonthSlideView.h"
#include "app/Calendar/MonthView.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

struct SlideFixture : CalendarColumnFixture {
    MonthView* month = nullptr;

    SlideFixture() {
        make();
        QWidget* view = controller->view();
        view->resize(760, 420);
        view->show();
        controller->show();
        month = controller->columnView()->monthView();
        month->setSlidesInChecks(true);
    }

    MonthSlideView* slide() const {
        return month->findChild<MonthSlideView*>(QStringLiteral("calendar.monthSlide"));
    }
};

} // namespace

class TestMonthSlides : public QObject {
    Q_OBJECT

private slots:
    // A change of month slides the old month out over the new one, hiding the day cells
    // meanwhile; the slide goes once it has run.
    void aMonthChangeSlides() {
        SlideFixture f;
        const QDateTime first = f.controller->selectedDay();
        QVERIFY(!f.slide());
        QTest::keyClick(f.month, Qt::Key_PageDown);
        QTRY_VERIFY(f.slide());
        QCOMPARE(f.slide()->offset(), -double(f.month->width()));
        QCOMPARE(f.slide()->geometry(), f.month->dayGridRect());
        QVERIFY(std::none_of(f.month->dayViews().cbegin(), f.month->dayViews().cend(),
                             [](const auto* cell) { return cell->isVisible(); }));
        QTRY_VERIFY(!f.slide());
        QVERIFY(std::any_of(f.month->dayViews().cbegin(), f.month->dayViews().cend(),
                            [](const auto* cell) { return cell->isVisible(); }));
        QCOMPARE(utcCalendar().day(f.controller->selectedDay()).month(),
                 utcCalendar().day(utcCalendar().addMonths(first, 1)).month());
    }

    // The month follows a trackpad drag and lands on the next month when let go far enough;
    // a short drag goes back.
    void aDragFollowsTheFingers() {
        using Phase = SidewaysDrag::Phase;
        SlideFixture f;
        const int startMonth = utcCalendar().day(f.controller->selectedDay()).month();
        f.month->scrolled(0, 0, Phase::began, false, 1.0);
        QVERIFY(!f.slide());
        // Undecided below 4 points.
        QVERIFY(!f.month->scrolled(-3, 0, Phase::changed, false, 1.01));
        QVERIFY(!f.slide());
        QVERIFY(f.month->scrolled(-2, 0, Phase::changed, false, 1.02));
        QVERIFY(f.slide());
        QCOMPARE(f.slide()->offset(), -5.0);
        f.month->scrolled(-6, 0, Phase::changed, false, 1.03);
        QCOMPARE(f.slide()->offset(), -11.0);
        f.month->scrolled(0, 0, Phase::ended, false, 1.3);
        // 11 points at rest: back to the shown month.
        QTRY_VERIFY(!f.slide());
        QCOMPARE(utcCalendar().day(f.controller->selectedDay()).month(), startMonth);

        f.month->scrolled(0, 0, Phase::began, false, 2.0);
        f.month->scrolled(-double(f.month->width()) / 2, 0, Phase::changed, false, 2.01);
        f.month->scrolled(0, 0, Phase::ended, false, 2.3);
        QTRY_COMPARE(utcCalendar().day(f.controller->selectedDay()).month(), startMonth % 12 + 1);
        QTRY_VERIFY(!f.slide());
    }
};

BRINDLET_TEST(TestMonthSlides)
#include "tst_MonthSlides.moc"
