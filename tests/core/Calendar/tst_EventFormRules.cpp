/*
 * Checks how the event form turns typed times and picked days into an event's start, end and
 * length, and how events are created, shifted, copied and dragged. The form tests share one path:
 * timed() or allDay() builds the shown values, an EventFormTimes handler reacts to a typed time or
 * a picked day by updating the other fields in place, and draftOf() turns the result into a draft
 * to compare. Handlers build on the stored length, so the order of edits within a test matters.
 * The payload tests read through readBack(), where a hash takes the place of real drag data.
 */
#include "TestRegistry.h"
#include "core/Calendar/EventDragPayload.h"
#include "core/Calendar/EventEditing.h"
#include "core/Calendar/EventFormTimes.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;

// dropDecisions_data() stores this enum in a test table column, and QFETCH gets it back by its
// meta-type.
Q_DECLARE_METATYPE(EventDragPayload::Operation)

namespace {

// Built on the first call and then shared, so the tests calculate in the same zone that at() uses
// for its dates.
const CalendarMath& berlin() {
    static const CalendarMath calendar(QTimeZone("Europe/Berlin"), Qt::Monday, 4);
    return calendar;
}

// The year is fixed at 2026, which the weekday and clock change cases rely on: 4 May is a Monday,
// and Berlin moves to summer time on 29 March.
QDateTime at(int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

// Expected times go through the same formatter as the form's text, so the comparisons do not
// depend on how a time is written out.
QString time(int hour, int minute = 0) {
    return EventFormTimes::timeText(ClockTime{hour, minute});
}

// A timed event on 4 May as the form shows it when opened.
EventFormValues timed(int startHour, int endHour) {
    EventFormValues values;
    values.title = QStringLiteral("Review");
    values.startDay = at(5, 4);
    values.endDay = at(5, 4);
    values.startTime = time(startHour);
    values.endTime = time(endHour);
    // Seconds, and negative if the end hour is the smaller one: timed(22, 0) gives -79200. A test
    // for an event past midnight has to set the length itself.
    values.length = (endHour - startHour) * 3600.0;
    return values;
}

// lastDay is the last day the event covers, as the form shows it. A draft ends at the following
// midnight instead, so allDay(4, 6) becomes a draft that ends on 7 May.
EventFormValues allDay(int firstDay, int lastDay) {
    EventFormValues values;
    values.isAllDay = true;
    values.startDay = at(5, firstDay);
    values.endDay = at(5, lastDay);
    return values;
}

// Starts from an empty draft and empty texts, so what the tests see in the result comes from the
// form values. The result is empty when a time cannot be read.
std::optional<EventDraft> draftOf(const EventFormValues& values) {
    return EventFormTimes::draft(EventDraft{}, ItemText{}, values, berlin());
}

using Lookup = QHash<QString, QString>;

// A type missing from the hash is answered with nullopt rather than an empty string, so read() can
// tell absent data from empty data.
std::optional<EventDragPayload::Dragged> readBack(const Lookup& stored) {
    return EventDragPayload::read([&stored](const QString& type) -> std::optional<QString> {
        const auto found = stored.constFind(type);
        return found == stored.cend() ? std::nullopt : std::optional<QString>(*found);
    });
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestEventFormRules : public QObject {
    Q_OBJECT

private slots:
    void typedStartTimesAreRewritten_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::newRow("digits") << QStringLiteral("1030") << true;
        QTest::newRow("point") << QStringLiteral("10.30") << true;
        QTest::newRow("space") << QStringLiteral("10 30") << true;
        QTest::newRow("colon") << QStringLiteral("10:30") << true;
        // There is no hour 25. The text must stay as typed, so that the user can correct it, and
        // no draft may come out of it.
        QTest::newRow("hour 25") << QStringLiteral("25") << false;
    }

    void typedStartTimesAreRewritten() {
        QFETCH(QString, typed);
        QFETCH(bool, readable);
        // The event is one hour long, so a start read as 10:30 must pull the end to 11:30.
        EventFormValues values = timed(9, 10);
        values.startTime = typed;
        EventFormTimes::startTimeTyped(values, berlin());
        const auto draft = draftOf(values);
        const auto line = EventFormTimes::durationLine(values, draft, berlin());
        if (readable) {
            QCOMPARE(values.startTime, time(10, 30));
            QCOMPARE(values.endTime, time(11, 30));
            QCOMPARE(draft->start, at(5, 4, 10, 30));
            QVERIFY(!line.problem);
        } else {
            QCOMPARE(values.startTime, typed);
            QVERIFY(!draft);
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            QCOMPARE(line, (EventFormTimes::Line{QStringLiteral("Type a time like 10:30"), true}));
            // Without a draft there are no times to sum up, so the summary repeats the hint of the
            // duration line.
            QCOMPARE(EventFormTimes::summary(draft, berlin()), line.text);
        }
    }

    // The end keeps the event's length, past midnight too; an end typed before the start makes
    // the length 0, so the next start puts the end on it.
    void theEndFollowsTheStart() {
        EventFormValues values = timed(22, 0);
        // Replaces the negative length from timed(22, 0). The end then follows from the length:
        // 23:00 plus two hours is 01:00 on 5 May, so the end day has to move as well.
        values.length = 2 * 3600.0;
        values.startTime = QStringLiteral("23:00");
        EventFormTimes::startTimeTyped(values, berlin());
        QCOMPARE(values.endTime, time(1));
        QCOMPARE(values.endDay, at(5, 5));
        QCOMPARE(draftOf(values)->end, at(5, 5, 1));

        values = timed(9, 11);
        // "8" is read as 08:00, an hour before the 09:00 start. The length is held at 0 rather
        // than going to -3600.
        values.endTime = QStringLiteral("8");
        EventFormTimes::endTimeTyped(values, berlin());
        QCOMPARE(values.length, 0.0);
        // The line still reports the wrong order although the stored length is already 0, so it
        // has to compare the times and cannot go by the length.
        QCOMPARE(EventFormTimes::durationLine(values, draftOf(values), berlin()).text,
                 QStringLiteral("Ends before it starts"));
        // With the length at 0, the end lands on 14:00 too. That clears the complaint and leaves
        // an event with no duration.
        values.startTime = QStringLiteral("14");
        EventFormTimes::startTimeTyped(values, berlin());
        QCOMPARE(values.endTime, time(14));
        QCOMPARE(EventFormTimes::durationLine(values, draftOf(values), berlin()).text,
                 ClockTime::durationText(0));
    }

    // The span between the days on display survives any number of start day picks.
    void aPickedStartDayKeepsTheShownSpan() {
        EventFormValues values = allDay(4, 4);
        EventFormTimes::startDayPicked(values, at(5, 7), berlin());
        QCOMPARE(values.endDay, at(5, 7));
        // A second pick on the same values shows that the first one left the span intact: 4 to 4,
        // 7 to 7, then 12 to 12. The draft ends on 13 May, the midnight after the last day.
        EventFormTimes::startDayPicked(values, at(5, 12), berlin());
        QCOMPARE(values.endDay, at(5, 12));
        QCOMPARE(draftOf(values)->end, at(5, 13));

        values = allDay(4, 6);
        // From 4 to 6 May is a distance of two days, so a start on the 10th puts the end on the
        // 12th. The duration line counts both ends and says 3 days.
        EventFormTimes::startDayPicked(values, at(5, 10), berlin());
        QCOMPARE(values.endDay, at(5, 12));
        QCOMPARE(EventFormTimes::durationLine(values, draftOf(values), berlin()).text,
                 QStringLiteral("3 days"));
    }

    // After an end day pick, a new start time keeps the picked end day's distance.
    void aPickedEndDaySetsTheLength() {
        EventFormValues values = timed(9, 10);
        EventFormTimes::endDayPicked(values, at(5, 6), berlin());
        // From 09:00 on 4 May to 10:00 on 6 May is 48 hours plus one.
        QCOMPARE(values.length, 49 * 3600.0);
        // 11:00 on 4 May plus 49 hours is 12:00 on 6 May, so the end day stays and the end time
        // moves by the same two hours as the start.
        values.startTime = QStringLiteral("1100");
        EventFormTimes::startTimeTyped(values, berlin());
        QCOMPARE(values.endDay, at(5, 6));
        QCOMPARE(draftOf(values)->end, at(5, 6, 12));
    }

    void allDayDrafts_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The end column holds the draft's exclusive end: one day on 4 May ends at midnight on 5
        // May.
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("days");
        QTest::newRow("Sunday 3 to Monday 4 May") << 3 << 4 << at(5, 5) << QStringLiteral("2 days");
        QTest::newRow("one day") << 4 << 4 << at(5, 5) << QStringLiteral("1 day");
        // A last day before the first one is treated as a one-day event on the first day, not as
        // an error.
        QTest::newRow("end before start") << 4 << 2 << at(5, 5) << QStringLiteral("1 day");
    }

    void allDayDrafts() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QDateTime, end);
        QFETCH(QString, days);
        const EventFormValues values = allDay(first, last);
        const auto draft = draftOf(values);
        QCOMPARE(draft->start, at(5, first));
        QCOMPARE(draft->end, end);
        QVERIFY(draft->isAllDay);
        QCOMPARE(EventFormTimes::durationLine(values, draft, berlin()).text, days);
        const QString summary = EventFormTimes::summary(draft, berlin());
        QVERIFY(summary.endsWith(QStringLiteral(", all day")));
        // The dash separates two days, so it may appear only when the event covers more than one.
        // The reversed row must read like a single day.
        QCOMPARE(summary.contains(QStringLiteral(" – ")), first < last);
    }

    void newEvents_data() {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        // A day other than today gets a start at 09:00, whatever the time is now.
        QTest::newRow("another day") << at(5, 6) << at(5, 4, 14, 20) << at(5, 6, 9);
        // Today gets the next full hour, so 14:20 leads to 15:00.
        QTest::newRow("today at 14:20") << at(5, 4) << at(5, 4, 14, 20) << at(5, 4, 15);
        // The next full hour would be midnight on 5 May. The start stays at 23:00 so that the
        // event begins on the chosen day, even though that hour has already begun.
        QTest::newRow("today at 23:30") << at(5, 4) << at(5, 4, 23, 30) << at(5, 4, 23);
    }

    void newEvents() {
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        const EventDraft draft = EventEditing::newEvent(day, now, QStringLiteral("work"), berlin());
        QCOMPARE(draft.start, start);
        QCOMPARE(draft.end, start.addSecs(3600));
        QCOMPARE(draft.calendarID, QStringLiteral("work"));
        QCOMPARE(draft.repeatRule, std::optional<RepeatRule>(RepeatRule::never));
    }

    // Three days back over the change to summer time: still 09:30 on the clock.
    void aShiftedEventKeepsItsClockTimes() {
        CalendarEvent event;
        event.eventID = QStringLiteral("e");
        event.start = at(3, 31, 9, 30);
        event.end = at(3, 31, 10, 30);
        event.alerts = {-900.0, -60.0};
        // Clocks go forward on 29 March, so the three days between are 71 hours long. Taking off
        // 72 hours would give 08:30; the shift has to count in days and keep the time of day.
        const auto draft = EventEditing::shifted(event, at(3, 31), at(3, 28), berlin());
        QVERIFY(draft);
        QCOMPARE(draft->start, at(3, 28, 9, 30));
        QCOMPARE(draft->end, at(3, 28, 10, 30));
        // The event has two alerts but a draft holds one, and the first in the list is taken.
        QCOMPARE(draft->alert, std::optional<double>(-900.0));
    }

    void copyAndMove_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("calendarID");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("moves");
        QTest::newRow("own event, another day")
            << false << QStringLiteral("work") << at(5, 6) << true << true;
        // The target is 18:00 on the event's own day. Moving goes by day, so a later hour on the
        // same day is no move.
        QTest::newRow("own event, its own day")
            << false << QStringLiteral("work") << at(5, 4, 18) << true << false;
        QTest::newRow("read-only") << true << QStringLiteral("work") << at(5, 6) << true << false;
        // canCopy() looks for the event's calendar in the list and needs it there. canMove() is
        // not given the list, so a missing calendar does not stop a move.
        QTest::newRow("calendar gone") << false << QStringLiteral("gone") << at(5, 6) << false << true;
        QTest::newRow("calendar without changes")
            << false << QStringLiteral("holidays") << at(5, 6) << false << true;
    }

    void copyAndMove() {
        QFETCH(bool, readOnly);
        QFETCH(QString, calendarID);
        QFETCH(QDateTime, to);
        QFETCH(bool, copies);
        QFETCH(bool, moves);
        CalendarEvent event;
        event.calendarID = calendarID;
        event.isReadOnly = readOnly;
        event.start = at(5, 4, 9);
        event.end = at(5, 4, 10);
        // The last field is true for "work" and false for "holidays", which is why an event in
        // "holidays" cannot be copied.
        const QList<CalendarInfo> calendars{{QStringLiteral("work"), {}, {}, {}, true},
                                            {QStringLiteral("holidays"), {}, {}, {}, false}};
        QCOMPARE(EventEditing::canCopy(event, calendars), copies);
        QCOMPARE(EventEditing::canMove(event, at(5, 4), to, berlin()), moves);
    }

    void theDragPayloadRoundTrips_data() {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        // The day is written as seconds since 1970 with at least one decimal, so a whole number
        // still ends in ".0".
        QTest::newRow("whole seconds") << Q_INT64_C(1700000000000) << QStringLiteral("1700000000.0");
        QTest::newRow("a quarter") << Q_INT64_C(1700000000250) << QStringLiteral("1700000000.25");
        QTest::newRow("before 1970") << Q_INT64_C(-86400000) << QStringLiteral("-86400.0");
    }

    void theDragPayloadRoundTrips() {
        QFETCH(qint64, msecs);
        QFETCH(QString, text);
        const QDateTime day = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        QCOMPARE(EventDragPayload::dayText(day), text);
        // The text from the table is read back, so writing and reading must agree to the
        // millisecond. The "@" inside the ID must come through untouched.
        const auto read =
            readBack({{QStringLiteral("app.brindlet.calendar.event"), QStringLiteral("e1@1700000000")},
                      {QStringLiteral("app.brindlet.calendar.event.day"), text}});
        QVERIFY(read);
        QCOMPARE(read->id, QStringLiteral("e1@1700000000"));
        QCOMPARE(read->from, day);
    }

    // Both entries are required, and the day must be a number from its first character to its
    // last: "1.0x" is refused, not read as 1.0.
    void unreadablePayloads_data() {
        QTest::addColumn<Lookup>("stored");
        const QString event = QStringLiteral("app.brindlet.calendar.event");
        const QString day = QStringLiteral("app.brindlet.calendar.event.day");
        QTest::newRow("no day") << Lookup{{event, QStringLiteral("e1@1")}};
        QTest::newRow("no id") << Lookup{{day, QStringLiteral("1.0")}};
        QTest::newRow("not a number")
            << Lookup{{event, QStringLiteral("e1@1")}, {day, QStringLiteral("soon")}};
        QTest::newRow("trailing text")
            << Lookup{{event, QStringLiteral("e1@1")}, {day, QStringLiteral("1.0x")}};
    }

    void unreadablePayloads() {
        QFETCH(Lookup, stored);
        QVERIFY(!readBack(stored));
    }

    void aDragStartsBeyondFourPoints() {
        QVERIFY(!EventDragPayload::movedFarEnough(4, 0));
        QVERIFY(EventDragPayload::movedFarEnough(4.1, 0));
        // The distance is measured in a straight line: 2.8 both ways is about 3.96, just under
        // four. Adding the two would give 5.6 and start a drag too early.
        QVERIFY(!EventDragPayload::movedFarEnough(2.8, 2.8));
    }

    void dropDecisions_data() {
        using Op = EventDragPayload::Operation;
        QTest::addColumn<bool>("ownRow");
        QTest::addColumn<bool>("overDay");
        QTest::addColumn<bool>("copyHeld");
        QTest::addColumn<bool>("canMove");
        QTest::addColumn<bool>("canCopy");
        QTest::addColumn<Op>("operation");
        QTest::newRow("move") << true << true << false << true << true << Op::move;
        // The event could be copied, but without the copy key a refused move must not quietly
        // become a copy. The "refused copy" row checks the same the other way round.
        QTest::newRow("refused move stays refused") << true << true << false << false << true << Op::none;
        QTest::newRow("copy") << true << true << true << false << true << Op::copy;
        QTest::newRow("refused copy") << true << true << true << true << false << Op::none;
        QTest::newRow("another source") << false << true << false << true << true << Op::none;
        QTest::newRow("between days") << true << false << false << true << true << Op::none;
    }

    void dropDecisions() {
        using Op = EventDragPayload::Operation;
        QFETCH(bool, ownRow);
        QFETCH(bool, overDay);
        QFETCH(bool, copyHeld);
        QFETCH(bool, canMove);
        QFETCH(bool, canCopy);
        QFETCH(Op, operation);
        // The second field stays true in all rows, so this table does not cover what happens when
        // it is false.
        const EventDragPayload::DropCase drop{ownRow, true, overDay, copyHeld};
        // The two permissions are passed as functions, so decide() asks for them itself.
        QCOMPARE(EventDragPayload::decide(
                     drop, [=] { return canMove; }, [=] { return canCopy; }),
                 operation);
    }
};

// The class uses Q_OBJECT in a .cpp file, so its moc output has to be included below the class
// definition.
BRINDLET_TEST(TestEventFormRules)
#include "tst_EventFormRules.moc"
