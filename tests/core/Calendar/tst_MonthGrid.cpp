/*
 * Checks how a month is laid out in whole weeks and how an event's end day follows a moved start.
 * Each case builds its own calendar from a first weekday, a minimal first week and a zone, and the
 * grid's days are read back through that same calendar, so cases share no state.
 */
#include "TestRegistry.h"
#include "core/Calendar/EventFormState.h"
#include "core/Calendar/MonthGrid.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;

namespace {

CalendarMath calendar(Qt::DayOfWeek first, int minimalDays, const char* zone = "UTC") {
    return CalendarMath(QTimeZone(QByteArray(zone)), first, minimalDays);
}

} // namespace

class TestMonthGrid : public QObject {
    Q_OBJECT

private slots:
    void weeks_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<int>("weeks");
        // February 2021 has 28 days and begins on a Monday. Counted from Monday it fills 4 weeks
        // exactly; counted from Sunday it also needs the week of 31 January, so 5.
        QTest::newRow("February 2021 from Monday") << QDate(2021, 2, 14) << int(Qt::Monday) << 4;
        QTest::newRow("February 2021 from Sunday") << QDate(2021, 2, 14) << int(Qt::Sunday) << 5;
        // Five leading days and 31 of its own make 36, one more than 5 weeks hold.
        QTest::newRow("May 2021 from Monday begins on Saturday") << QDate(2021, 5, 1) << int(Qt::Monday) << 6;
    }

    void weeks() {
        QFETCH(QDate, day);
        QFETCH(int, firstWeekday);
        QFETCH(int, weeks);
        const CalendarMath math = calendar(static_cast<Qt::DayOfWeek>(firstWeekday), 4);
        const MonthGrid grid(math.startOfDay(day), math);
        QCOMPARE(grid.weeks.size(), weeks);
        QCOMPARE(grid.month, math.startOfDay(QDate(day.year(), day.month(), 1)));
        QCOMPARE(math.day(grid.days().first()).dayOfWeek(), firstWeekday);
    }

    void isoWeekOneAtTheTurnOfTheYear() {
        const CalendarMath math = calendar(Qt::Monday, 4);
        const MonthGrid grid(math.startOfDay(QDate(2025, 12, 10)), math);
        const MonthGrid::Week& last = grid.weeks.last();
        // Four days of this week, 1 to 4 January, lie in 2026. That meets the minimum of 4, so it
        // is week 1 although it begins in December.
        QCOMPARE(math.day(last.days.first()), QDate(2025, 12, 29));
        QCOMPARE(math.day(last.days.last()), QDate(2026, 1, 4));
        QCOMPARE(last.number, 1);
        QCOMPARE(grid.weeks.first().number, 49);
    }

    void daylightSavingMonth() {
        // Berlin moves its clocks on 28 March 2021.
        const CalendarMath math = calendar(Qt::Monday, 4, "Europe/Berlin");
        const MonthGrid grid(math.startOfDay(QDate(2021, 3, 15)), math);
        const QList<QDateTime> days = grid.days();
        // The 28th has 23 hours: stepping by 86,400 seconds would reach the 29th at 01:00, not
        // midnight.
        for (qsizetype index = 0; index < days.size(); ++index) {
            const QDateTime local = math.local(days[index]);
            QCOMPARE(local.time(), QTime(0, 0));
            if (index > 0)
                QCOMPARE(math.day(days[index - 1]).daysTo(local.date()), 1);
        }
    }

    void endDay_data() {
        QTest::addColumn<int>("endDay");
        QTest::addColumn<int>("answer");
        // The span in days moves along: 3 to 5 June is 2, so 10 becomes 12. An end before the
        // start counts as 0 days, not -2.
        QTest::newRow("two days") << 5 << 12;
        QTest::newRow("same day") << 3 << 10;
        QTest::newRow("earlier") << 1 << 10;
    }

    void endDay() {
        QFETCH(int, endDay);
        QFETCH(int, answer);
        const CalendarMath math = calendar(Qt::Monday, 4);
        const EventFormState state{QDateTime(QDate(2024, 6, 3), QTime(9, 0), Qt::UTC),
                                   QDateTime(QDate(2024, 6, endDay), QTime(10, 0), Qt::UTC)};
        const QDateTime moved = state.endDay(QDateTime(QDate(2024, 6, 10), QTime(9, 0), Qt::UTC), math);
        QCOMPARE(moved, QDateTime(QDate(2024, 6, answer), QTime(9, 0), Qt::UTC));
        QCOMPARE(EventFormState::withDuration(state.start, -60).end, state.start);
    }
};

BRINDLET_TEST(TestMonthGrid)
#include "tst_MonthGrid.moc"
