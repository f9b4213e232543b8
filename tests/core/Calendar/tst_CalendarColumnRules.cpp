/*
 * Checks the rules behind a calendar column with fixed dates: which events and reminders belong to
 * a day and in what order, the texts beside them, month and picker steps, swipes, layout sizes,
 * the choice of calendar and the event search. Time-dependent rules get "now" as an argument and
 * the calendar maths runs in UTC, so results don't depend on the machine's clock or zone. Tests
 * with a _data partner run once for each of its rows. The small builders at the top make the
 * events, calendars and dates the cases share.
 */
#include "TestRegistry.h"
#include "core/Calendar/AccessLayout.h"
#include "core/Calendar/CalendarChoice.h"
#include "core/Calendar/DayContents.h"
#include "core/Calendar/DayIndex.h"
#include "core/Calendar/DayListRules.h"
#include "core/Calendar/EventSearch.h"
#include "core/Calendar/MonthLayout.h"
#include "core/Calendar/MonthNavigation.h"
#include "core/Calendar/MonthPickerSteps.h"
#include "core/Calendar/SidewaysSwipe.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;

namespace {

// Built at the first call and then shared by the tests; a fixed zone and Monday as first weekday
// keep the expected grids the same on any machine.
const CalendarMath& utc() {
    static const CalendarMath calendar(QTimeZone::utc(), Qt::Monday, 4);
    return calendar;
}

// Without an hour it gives midnight, so at(2025, 3, 11) serves both as "the day 11 March" and as
// the moment that day begins.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

CalendarEvent occurrence(const QString& title, const QDateTime& start, const QDateTime& end,
                         bool allDay = false) {
    CalendarEvent made;
    // The title doubles as the event's id, so events with different titles count as different
    // series; tests that need several events of one title as separate series must set eventID
    // themselves.
    made.eventID = title;
    made.calendarID = QStringLiteral("work");
    made.title = title;
    made.start = start;
    made.end = end;
    made.isAllDay = allDay;
    return made;
}

QStringList titles(const QList<CalendarEvent>& events) {
    QStringList result;
    for (const CalendarEvent& event : events)
        result.append(event.title);
    return result;
}

CalendarInfo calendar(const QString& id, const QString& title, const QString& account, bool writable = true) {
    return CalendarInfo{id, title, {}, account, writable};
}

} // namespace

class TestCalendarColumnRules : public QObject {
    Q_OBJECT

private slots:
    void eventOnDay_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<bool>("shown");
        const QDateTime late = at(2025, 3, 10, 22);
        const QDateTime early = at(2025, 3, 11, 2);
        const QDateTime midnight = at(2025, 3, 11);
        QTest::newRow("22:00–02:00 on its first day") << late << early << at(2025, 3, 10) << true;
        QTest::newRow("22:00–02:00 on its second day") << late << early << at(2025, 3, 11) << true;
        // With no length, such an event ends at the very moment its day begins, so a plain overlap
        // test (end after the day's start) would drop it: 00:00 is not after 00:00. It has to be
        // shown on the day it starts all the same.
        QTest::newRow("zero length at midnight on its day")
            << midnight << midnight << at(2025, 3, 11) << true;
        QTest::newRow("zero length at midnight not the day before")
            << midnight << midnight << at(2025, 3, 10) << false;
        // An event's end is exclusive: 22:00 to 00:00 fills the last two hours of 10 March and
        // takes nothing of 11 March.
        QTest::newRow("ending at 00:00 not on the next day") << late << midnight << at(2025, 3, 11) << false;
        QTest::newRow("ending at 00:00 on its day") << late << midnight << at(2025, 3, 10) << true;
    }

    void eventOnDay() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, day);
        QFETCH(bool, shown);
        const CalendarEvent event = occurrence(QStringLiteral("E"), start, end);
        const auto onDay = DayContents::events(day, {event}, utc());
        QCOMPARE(onDay.size(), shown ? 1 : 0);
        // The month's index sorts the event onto the same days, with the same dots.
        const QList<QDateTime> days{at(2025, 3, 9), at(2025, 3, 10), at(2025, 3, 11), at(2025, 3, 12)};
        const DayIndex index(days, {event}, utc());
        // The index answers with an optional; an empty list stands in for no value, so both count
        // as zero events.
        QCOMPARE(index.events(day).value_or(QList<CalendarEvent>()).size(), onDay.size());
        // Dots are looked up by position and events by date. A day used in the data rows must
        // therefore be in the list above, or indexOf gives -1.
        QCOMPARE(index.dots(days.indexOf(day)), MonthLayout::dots(day, {event}, utc()));
    }

    void dayOrder() {
        const QList<CalendarEvent> loaded = {
            occurrence(QStringLiteral("b late"), at(2025, 3, 10, 15), at(2025, 3, 10, 16)),
            occurrence(QStringLiteral("b early"), at(2025, 3, 10, 9), at(2025, 3, 10, 10)),
            occurrence(QStringLiteral("a early"), at(2025, 3, 10, 9), at(2025, 3, 10, 10)),
            occurrence(QStringLiteral("holiday"), at(2025, 3, 10), at(2025, 3, 11), true),
            occurrence(QStringLiteral("other day"), at(2025, 3, 12, 9), at(2025, 3, 12, 10)),
        };
        // Whole-day events lead, then the start decides, then the title for the two at 09:00. The
        // first four events are loaded in exactly the reverse of the expected order, so a result
        // left unsorted can't pass.
        QCOMPARE(titles(DayContents::events(at(2025, 3, 10), loaded, utc())),
                 QStringList({"holiday", "a early", "b early", "b late"}));
        const DayIndex index({at(2025, 3, 10), at(2025, 3, 11), at(2025, 3, 12)}, loaded, utc());
        QCOMPARE(titles(index.events(at(2025, 3, 10)).value_or(QList<CalendarEvent>())),
                 QStringList({"holiday", "a early", "b early", "b late"}));

        const auto reminder = [](const QString& title, std::optional<QDateTime> due, bool timed, bool done) {
            CalendarReminder made;
            made.id = title;
            made.title = title;
            made.due = due;
            made.hasTime = timed;
            made.isCompleted = done;
            return made;
        };
        // "done" and "untimed" are due at the same midnight and neither has a time, so isCompleted
        // alone puts "done" last. A reminder without a due date belongs to no day and is left out,
        // as is the one for 11 March.
        const QList<CalendarReminder> reminders = {
            reminder(QStringLiteral("done"), at(2025, 3, 10), false, true),
            reminder(QStringLiteral("timed"), at(2025, 3, 10, 8), true, false),
            reminder(QStringLiteral("untimed"), at(2025, 3, 10), false, false),
            reminder(QStringLiteral("no date"), std::nullopt, false, false),
            reminder(QStringLiteral("tomorrow"), at(2025, 3, 11), false, false),
        };
        QStringList order;
        for (const CalendarReminder& shown : DayContents::reminders(at(2025, 3, 10), reminders, utc()))
            order.append(shown.title);
        QCOMPARE(order, QStringList({"untimed", "timed", "done"}));
    }

    // Each row pairs an event with the day it is listed under: a start or end that falls outside
    // that day is not given as a time.
    void timeText_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("on the day") << at(2025, 3, 10, 10) << at(2025, 3, 10, 11) << at(2025, 3, 10)
                                    << "10:00 – 11:00";
        QTest::newRow("overnight, first day")
            << at(2025, 3, 10, 22) << at(2025, 3, 11, 2) << at(2025, 3, 10) << "From 22:00";
        QTest::newRow("overnight, second day")
            << at(2025, 3, 10, 22) << at(2025, 3, 11, 2) << at(2025, 3, 11) << "Until 02:00";
        // Neither the start on the 10th nor the end on the 12th lies in this day, so the text is
        // "All day" although the event's isAllDay is false.
        QTest::newRow("middle of three days")
            << at(2025, 3, 10, 22) << at(2025, 3, 12, 2) << at(2025, 3, 11) << "All day";
        // The end carries the date of 11 March, yet the text is not "From 23:00": the midnight
        // that closes a day still counts as part of it.
        QTest::newRow("to midnight") << at(2025, 3, 10, 23) << at(2025, 3, 11) << at(2025, 3, 10)
                                     << "23:00 – 00:00";
    }

    void timeText() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, day);
        QFETCH(QString, text);
        // The caller supplies the clock format; a fixed one here keeps the expected texts
        // independent of the locale.
        const auto time = [](const QDateTime& moment) { return moment.toString(QStringLiteral("HH:mm")); };
        QCOMPARE(DayListRules::timeText(occurrence(QStringLiteral("E"), start, end), day, utc(), time), text);
    }

    void relativeText_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("isNext");
        QTest::addColumn<QString>("text");
        // The event under test runs from 10:00 to 11:00. Once it is running the text is "Now" even
        // though isNext is false.
        QTest::newRow("running") << at(2025, 3, 10, 10, 30) << false << "Now";
        QTest::newRow("next in 20") << at(2025, 3, 10, 9, 40) << true << "in 20 min";
        // At 09:59:30 half a minute is left; it is shown as 1, so the text never reads "in 0 min"
        // here.
        QTest::newRow("half a minute rounds up") << at(2025, 3, 10, 9, 59).addSecs(30) << true << "in 1 min";
        // Just as far ahead as the 20-minute row, but without isNext there is no text; the test
        // turns the empty optional into an empty string to compare it.
        QTest::newRow("coming, not next") << at(2025, 3, 10, 9, 40) << false << "";
    }

    void relativeText() {
        QFETCH(QDateTime, now);
        QFETCH(bool, isNext);
        QFETCH(QString, text);
        const CalendarEvent meeting =
            occurrence(QStringLiteral("E"), at(2025, 3, 10, 10), at(2025, 3, 10, 11));
        QCOMPARE(DayListRules::relativeText(meeting, now, isNext).value_or(QString()), text);
    }

    void reminderLine() {
        const auto time = [](const QDateTime& moment) { return moment.toString(QStringLiteral("HH:mm")); };
        CalendarReminder reminder;
        reminder.due = at(2025, 3, 10, 9);
        reminder.hasTime = true;
        QCOMPARE(DayListRules::reminderLine(reminder, time), QStringLiteral("09:00 · Reminder"));
        // The due moment still holds 09:00; hasTime alone decides whether the time is written.
        reminder.hasTime = false;
        QCOMPARE(DayListRules::reminderLine(reminder, time), QStringLiteral("Reminder"));
    }

    void nextAndNowLine() {
        const QDateTime now = at(2025, 3, 10, 12);
        const QList<CalendarEvent> day = {
            occurrence(QStringLiteral("holiday"), at(2025, 3, 10), at(2025, 3, 11), true),
            occurrence(QStringLiteral("ended"), at(2025, 3, 10, 9), at(2025, 3, 10, 10)),
            occurrence(QStringLiteral("running"), at(2025, 3, 10, 11), at(2025, 3, 10, 13)),
            occurrence(QStringLiteral("in 30"), now.addSecs(30 * 60), now.addSecs(40 * 60)),
            occurrence(QStringLiteral("in 50"), now.addSecs(50 * 60), now.addSecs(55 * 60)),
        };
        // "running" began at 11:00 and the holiday has no time of its own, so the first event
        // still to start, "in 30" at index 3, is the next one and not "in 50".
        QCOMPARE(DayListRules::nextEventID(at(2025, 3, 10), day, now, utc()), day[3].id());
        // The now line goes in front of the event at the index returned: 2 puts it after "holiday"
        // and "ended" and before "running".
        QCOMPARE(DayListRules::nowIndex(at(2025, 3, 10), day, now, utc()), qsizetype(2));
        const QList<CalendarEvent> later = {
            occurrence(QStringLiteral("in 61"), now.addSecs(61 * 60), now.addSecs(70 * 60))};
        // An event 61 minutes ahead is too far off to be called next.
        QCOMPARE(DayListRules::nextEventID(at(2025, 3, 10), later, now, utc()), std::nullopt);
        QCOMPARE(DayListRules::nowIndex(at(2025, 3, 10), later, now, utc()), std::nullopt);
        // With just "holiday" and "ended" in the list, 2 equals its size: the line belongs after
        // the last event, so a caller must accept an index one past the end.
        QCOMPARE(DayListRules::nowIndex(at(2025, 3, 10), day.mid(0, 2), now, utc()), qsizetype(2));
        // The same events under 9 March give no line, since now falls on the 10th.
        QCOMPARE(DayListRules::nowIndex(at(2025, 3, 9), day, now, utc()), std::nullopt);
    }

    // Months count from 0. "by" is the signed step, 1 for Left and Right and 3 for Up and Down,
    // and "years" is what carries over when the step leaves the year.
    void pickerSteps_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("target");
        QTest::newRow("Left on January") << 0 << -1 << -1 << 11;
        QTest::newRow("Right on December") << 11 << 1 << 1 << 0;
        QTest::newRow("Down from October") << 9 << 3 << 1 << 0;
        // 11 + 3 = 14, which is one year and month 2, March.
        QTest::newRow("Down from December") << 11 << 3 << 1 << 2;
        // 1 - 3 = -2, which has to become year -1 and month 10. Plain C++ division would give 0
        // and remainder -2, so steps backwards need rounding towards the lower year.
        QTest::newRow("Up from February") << 1 << -3 << -1 << 10;
        QTest::newRow("within the year") << 4 << 3 << 0 << 7;
    }

    void pickerSteps() {
        QFETCH(int, chosen);
        QFETCH(int, by);
        QFETCH(int, years);
        QFETCH(int, target);
        QCOMPARE(MonthPickerSteps::moveMonths(chosen, by, 12), (MonthPickerSteps::Move{years, target}));
        const auto size = MonthPickerSteps::preferredSize(12, 1.0);
        QCOMPARE(size.width, 206);
        QCOMPARE(size.height, 174);
    }

    void sidewaysSwipe() {
        using Phase = SidewaysSwipe::Phase;
        using Kind = SidewaysSwipe::Result::Kind;
        // One object takes the whole sequence and remembers the gesture between calls, so the
        // order of the checks matters. The arguments are the sideways and downward distance, the
        // phase, whether it is the glide after a gesture, and the time in seconds.
        SidewaysSwipe swipe;
        // A gesture whose first points run mostly down stays vertical.
        QCOMPARE(swipe.handle(1, -5, Phase::began, false, 0).kind, Kind::ignored);
        QCOMPARE(swipe.handle(-40, 0, Phase::changed, false, 0).kind, Kind::ignored);
        // A sideways one steps once, however far it goes, and swallows its glide.
        QCOMPARE(swipe.handle(-3, 0, Phase::began, false, 1).kind, Kind::ignored);
        // So far the gesture has gone 3 + 10 = 13 sideways: enough to be claimed, not enough for a
        // step. The next call brings it to 33 and gives the one step; the 60 after that adds none.
        QCOMPARE(swipe.handle(-10, 0, Phase::changed, false, 1).kind, Kind::consumed);
        // Movement with a negative sign steps forward, +1; the wheel turn further down has a
        // positive one and gives -1.
        QCOMPARE(swipe.handle(-20, 0, Phase::changed, false, 1), (SidewaysSwipe::Result{Kind::step, 1}));
        QCOMPARE(swipe.handle(-60, 0, Phase::changed, false, 1).kind, Kind::consumed);
        // A glide arrives with Phase::none just as a plain wheel does. The flag tells them apart;
        // without it this would be taken for a wheel turn and could step again.
        QCOMPARE(swipe.handle(-60, 0, Phase::none, true, 1).kind, Kind::consumed);
        // A plain wheel steps at most every 0.3 s.
        QCOMPARE(swipe.handle(2, 0, Phase::none, false, 5), (SidewaysSwipe::Result{Kind::step, -1}));
        // 0.2 s after the last step is too soon, yet the turn is consumed and not ignored, as it
        // is still a sideways one.
        QCOMPARE(swipe.handle(2, 0, Phase::none, false, 5.2).kind, Kind::consumed);
        // At 0.8 s after the step time would allow another, so it is the downward direction that
        // makes this one ignored.
        QCOMPARE(swipe.handle(0, 2, Phase::none, false, 6).kind, Kind::ignored);
    }

    void accessLayout_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("buttonY");
        // A one-line title (18) and a three-line explanation (45) in a column 300 wide.
        QTest::newRow("400") << 400 << "symbol title detail button" << 127 << 250;
        // As the height shrinks the parts go in a fixed order: explanation, symbol, title, and the
        // button last. "top" is the y of the first part that remains.
        QTest::newRow("150") << 150 << "symbol title button" << 30 << 96;
        // What is left is centred as one block: the title from 27 to 45, a gap of 4, and a button
        // 24 high from 49 to 73, which leaves 27 below as well as above.
        QTest::newRow("100") << 100 << "title button" << 27 << 49;
        // The button alone is centred the same way: (50 - 24) / 2 = 13, and (30 - 24) / 2 = 3 in
        // the next row.
        QTest::newRow("50") << 50 << "button" << 13 << 13;
        QTest::newRow("30") << 30 << "button" << 3 << 3;
        // One less than the button's 24, so nothing is shown; the zeros are never compared.
        QTest::newRow("23") << 23 << "" << 0 << 0;
    }

    void accessLayout() {
        QFETCH(int, height);
        QFETCH(QString, shown);
        QFETCH(int, top);
        QFETCH(int, buttonY);
        const auto frames = AccessLayout::place({300, height, 18, 45, true, true, 120});
        QStringList parts;
        if (frames.symbolShows)
            parts.append(QStringLiteral("symbol"));
        if (frames.titleShows)
            parts.append(QStringLiteral("title"));
        if (frames.detailShows)
            parts.append(QStringLiteral("detail"));
        if (frames.buttonShows)
            parts.append(QStringLiteral("button"));
        QCOMPARE(parts.join(QLatin1Char(' ')), shown);
        // With no button the row expects no parts at all, so there is no position to check.
        if (!frames.buttonShows)
            return;
        // The parts stand from top to bottom as symbol, title, button, so the first one shown
        // marks the top of the block.
        const QRect first = frames.symbolShows  ? frames.symbol
                            : frames.titleShows ? frames.title
                                                : frames.button;
        QCOMPARE(first.y(), top);
        QCOMPARE(frames.button.y(), buttonY);
    }

    void loadRange() {
        // June 2025's grid from Monday runs from 26 May to 6 July.
        const QDateTime selected = at(2025, 6, 12);
        const MonthGrid grid(selected, utc());
        const auto range = MonthNavigation::loadRange(grid, selected, utc());
        QCOMPARE(range.from, at(2025, 5, 26));
        // The end is exclusive: midnight of 7 July closes 6 July, the grid's last day. The range
        // spans 42 days, six full weeks.
        QCOMPARE(range.to, at(2025, 7, 7));
    }

    void goToMonth_data() {
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<QDateTime>("month");
        QTest::addColumn<QDateTime>("target");
        // The day of the month is kept where it exists and otherwise cut to the month's last one,
        // 31 to 28 here. Of the second date the year and month count, not its day: the 14th leaves
        // no trace in the result.
        QTest::newRow("31 January to February") << at(2025, 1, 31) << at(2025, 2, 14) << at(2025, 2, 28);
        QTest::newRow("leap February") << at(2024, 1, 31) << at(2024, 2, 1) << at(2024, 2, 29);
        QTest::newRow("31st to a month of 30") << at(2025, 3, 31) << at(2025, 4, 3) << at(2025, 4, 30);
        QTest::newRow("the same day") << at(2025, 3, 15) << at(2025, 7, 1) << at(2025, 7, 15);
    }

    void goToMonth() {
        QFETCH(QDateTime, selected);
        QFETCH(QDateTime, month);
        QFETCH(QDateTime, target);
        QCOMPARE(MonthNavigation::goToMonth(selected, month, utc()), target);
    }

    void monthMeasures() {
        QCOMPARE(MonthLayout::preferredHeight(6, 1.0), 240);
        // One row fewer takes off 30, the height of a row; the other 60 of the 210 don't depend on
        // the number of rows.
        QCOMPARE(MonthLayout::preferredHeight(5, 1.0), 210);
        // 199 and 200 are the two sides of the limit: from 200 on there is room for the week
        // numbers' column, 22 wide, and the grid starts at 6 instead of 2.
        const auto narrow = MonthLayout::columns(199, 1.0);
        QCOMPARE(narrow.weekColumn, 0.0);
        QCOMPARE(narrow.gridStart, 2.0);
        const auto wide = MonthLayout::columns(200, 1.0);
        QCOMPARE(wide.weekColumn, 22.0);
        QCOMPARE(wide.gridStart, 6.0);
    }

    void visibleRows_data() {
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        // 52 above the rows and 4 below: 146 fits three rows of 30.
        QTest::newRow("three rows, week 5 of 6") << 4 << 146.0 << 3 << 3;
        // For row 4 the window starts one row above it and shows rows 3 to 5. The same rule would
        // give -1 for row 0, so the window is held at the first row.
        QTest::newRow("three rows, week 1 of 6") << 0 << 146.0 << 0 << 3;
        // (240 - 56) / 30 is a little over 6, so all rows fit and the selected one no longer
        // matters.
        QTest::newRow("all six") << 4 << 240.0 << 0 << 6;
        // 60 - 56 leaves 4, less than a row, but one row is still shown and it must be the
        // selected one.
        QTest::newRow("not even one: the selected week") << 4 << 60.0 << 4 << 1;
    }

    void visibleRows() {
        QFETCH(int, selectedRow);
        QFETCH(double, height);
        QFETCH(int, first);
        QFETCH(int, count);
        const auto rows = MonthLayout::visibleRows(6, selectedRow, height, 1.0);
        QCOMPARE(rows.first, first);
        QCOMPARE(rows.count, count);
    }

    void dots() {
        const QDateTime day = at(2025, 3, 10);
        QList<CalendarEvent> events;
        for (const char* calendarID : {"a", "a", "b", "c", "d", "e"}) {
            CalendarEvent each = occurrence(QStringLiteral("E"), at(2025, 3, 10, 9), at(2025, 3, 10, 10));
            each.calendarID = QString::fromLatin1(calendarID);
            events.append(each);
        }
        // Six events from five calendars give four dots: "a" counts once although it comes twice,
        // and "e" is beyond the limit of four.
        QCOMPARE(MonthLayout::dots(day, events, utc()), QStringList({"a", "b", "c", "d"}));
        // A whole-day event marks only its own day.
        const QList<CalendarEvent> allDay = {
            occurrence(QStringLiteral("H"), at(2025, 3, 10), at(2025, 3, 11), true)};
        QCOMPARE(MonthLayout::dots(at(2025, 3, 11), allDay, utc()), QStringList());
    }

    void sortedByAccountThenTitleWithNumbers() {
        // The account comes first, so "zeta" under Home leads although its title sorts last.
        // Within Work the digits compare as numbers: 2 before 10, where plain text order would put
        // "Team 10" first.
        const QList<CalendarInfo> sorted =
            CalendarChoice::sorted({calendar("c", "Team 10", "Work"), calendar("a", "Team 2", "Work"),
                                    calendar("b", "zeta", "Home")},
                                   QLocale(QLocale::English));
        QStringList ids;
        for (const CalendarInfo& info : sorted)
            ids.append(info.id);
        QCOMPARE(ids, QStringList({"b", "a", "c"}));
    }

    void newEventCalendar_data() {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("chosen");
        // In sorted order: a (read-only), b, c.
        QTest::newRow("preferred, writable and shown") << "c" << QStringList{"a", "b", "c"} << "c";
        QTest::newRow("read-only preferred gives the first writable shown")
            << "a" << QStringList{"a", "c"} << "c";
        // c is preferred and writable but not shown, so the preference doesn't hold. The one
        // calendar shown is read-only, and the choice falls back to the first writable in the
        // whole list, b.
        QTest::newRow("no writable shown gives the first writable") << "c" << QStringList{"a"} << "b";
        QTest::newRow("preferred not shown") << "b" << QStringList{"c"} << "c";
    }

    void newEventCalendar() {
        QFETCH(QString, preferred);
        QFETCH(QStringList, shown);
        QFETCH(QString, chosen);
        const QList<CalendarInfo> sorted = {calendar("a", "A", "X", false), calendar("b", "B", "X"),
                                            calendar("c", "C", "X")};
        const auto shows = [&shown](const QString& id) { return shown.contains(id); };
        QCOMPARE(CalendarChoice::newEventCalendarID(preferred, sorted, shows),
                 std::optional<QString>(chosen));
        // The one calendar offered is read-only, so no fallback is left and the answer is empty,
        // whatever the row prefers or shows.
        QCOMPARE(CalendarChoice::newEventCalendarID(preferred, {calendar("a", "A", "X", false)}, shows),
                 std::nullopt);
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // A query without words finds nothing rather than matching every event.
        QTest::newRow("spaces only") << "   " << QStringList();
        // Each word has to be found, but not in the same field: "planning" is in the title and
        // "budget" in the notes.
        QTest::newRow("words in title and notes") << "planning budget" << QStringList{"Planning"};
        QTest::newRow("one word missing everywhere") << "planning zebra" << QStringList();
        QTest::newRow("case and accents ignored") << "CAFE" << QStringList{"café morning"};
        // Events still to come are listed by start; after them the ended ones run backwards, 10
        // March before 1 January.
        QTest::newRow("coming first, ended latest first")
            << "n" << QStringList{"Planning", "Standup", "café morning", "ended", "long ago"};
    }

    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const QDateTime now = at(2025, 3, 10, 12);
        CalendarEvent planning =
            occurrence(QStringLiteral("Planning"), at(2025, 3, 10, 14), at(2025, 3, 10, 15));
        planning.notes = QStringLiteral("the budget");
        const QList<CalendarEvent> events = {
            occurrence(QStringLiteral("long ago"), at(2025, 1, 1, 9), at(2025, 1, 1, 10)),
            occurrence(QStringLiteral("ended"), at(2025, 3, 10, 11), now), // ends exactly now
            planning,
            occurrence(QStringLiteral("café morning"), at(2025, 3, 11, 9), at(2025, 3, 11, 10)),
            planning, // the same occurrence twice
            // Another series at the same start: kept, after the one given first.
            occurrence(QStringLiteral("Standup"), at(2025, 3, 10, 14), at(2025, 3, 10, 15)),
        };
        const QList<CalendarEvent> results = EventSearch::matches(query, events, now);
        // "Planning" is expected once though it is given twice: both copies have the same id and
        // start. "Standup" shares the start but not the id, so it stays.
        QCOMPARE(titles(results), found);
        // firstEnded gives the index where the ended events begin, which is also the number still
        // to come: 3 for the query "n".
        if (found.contains(QStringLiteral("ended")))
            QCOMPARE(EventSearch::firstEnded(results, now), found.indexOf(QStringLiteral("ended")));
    }

    void searchCutsToTheComing() {
        const QDateTime now = at(2025, 3, 10, 12);
        QList<CalendarEvent> events;
        for (int index = 0; index < 250; ++index) {
            CalendarEvent coming = occurrence(QStringLiteral("standup"), now.addSecs(3600 * (index + 1)),
                                              now.addSecs(3600 * (index + 1) + 900));
            // occurrence would give all 250 the id "standup"; a number of its own makes each a
            // separate series.
            coming.eventID = QString::number(index);
            events.append(coming);
        }
        // Matches the query too, but ended the day before, so it competes with the coming events
        // for a place in the results.
        events.append(occurrence(QStringLiteral("standup"), at(2025, 3, 9, 9), at(2025, 3, 9, 10)));
        const QList<CalendarEvent> results = EventSearch::matches(QStringLiteral("standup"), events, now);
        QCOMPARE(results.size(), EventSearch::maximumResults);
        // An index equal to the size means that no result has ended: the cut at maximumResults
        // keeps coming events and drops the ended one.
        QCOMPARE(EventSearch::firstEnded(results, now), results.size());
    }
};

BRINDLET_TEST(TestCalendarColumnRules)
#include "tst_CalendarColumnRules.moc"
