/*
 * Checks how ICalMapping turns iCalendar text into events and reminders and writes edits back.
 * Small helpers wrap a few property lines in a VEVENT or VTODO, read them over January 2026 with a
 * fixed calendar in the Berlin zone, and hand the result to the test for comparison. Tests of
 * saving feed the written text back through the reader, so both directions are held to the same
 * meaning. Qt Test runs a slot once per row of its matching _data slot, and no test leaves state
 * behind for another.
 */
#include "TestRegistry.h"

#include "platform/CalendarStore/ICalMapping.h"

#include <QTest>

using namespace brindlet;

namespace {

// Expected times are worked out for this zone rather than the machine's: in January Berlin is one
// hour ahead of UTC, so 09:00 there is 08:00Z.
const QTimeZone berlin("Europe/Berlin");

// The values the expectations rest on: uid is the prefix of item ids, address tells the user's own
// entry from other people's, and zone places dates that carry none. Each call returns a new Book,
// so a test may change its copy.
ICalMapping::Book book() {
    ICalMapping::Book b;
    b.uid = "cal";
    b.address = "mailto:me@example.org";
    b.zone = berlin;
    return b;
}

// The body goes straight before END:VEVENT, so it must be empty or end in a newline. Newlines must
// be bare \n, because each becomes \r\n here. The UID is fixed, so two texts made by this helper
// belong to the same item.
QString vevent(const QString& body) {
    QString lines = "BEGIN:VEVENT\nUID:e1\nSUMMARY:Standup\n" + body + "END:VEVENT\n";
    return lines.replace("\n", "\r\n");
}

// Follows the same rules for the body as vevent; the fixed UID t1 gives the id "cal/t1".
QString vtodo(const QString& body) {
    QString lines = "BEGIN:VTODO\nUID:t1\nSUMMARY:Call\n" + body + "END:VTODO\n";
    return lines.replace("\n", "\r\n");
}

// The text must carry its Z. Without it Qt reads local time, and the result would shift with the
// machine's zone.
QDateTime utc(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// Takes a single text and looks at January 2026 unless told otherwise. A test with occurrences in
// another month must pass its own range, and one with a series plus a moved occurrence must call
// ICalMapping::events itself.
QList<CalendarEvent> read(const QString& text, const QString& from = "2026-01-01T00:00:00Z",
                          const QString& to = "2026-02-01T00:00:00Z") {
    return ICalMapping::events({text}, book(), utc(from), utc(to));
}

// A helper that returns a value cannot use QVERIFY, so a wrong count is only warned about. With no
// events value(0) gives a default event, and the caller's comparisons fail instead of the program
// crashing.
CalendarEvent only(const QString& text) {
    const auto events = read(text);
    if (events.size() != 1)
        qWarning() << "expected one occurrence, got" << events.size();
    return events.value(0);
}

// A Monday, 08:00Z to 09:00Z, so a weekly rule gives 5, 12, 19 and 26 January. It ends in a
// newline so that more properties can be appended; callers wrap it in QString because two C
// strings cannot be joined with +.
const char* jan5 = "DTSTART;TZID=Europe/Berlin:20260105T090000\nDTEND;TZID=Europe/Berlin:20260105T100000\n";

} // namespace

class TestICalMapping : public QObject {
    Q_OBJECT

private slots:
    void fields() {
        const CalendarEvent e = only(vevent(QString(jan5) + "LOCATION:Room 1\nURL:https://example.org/x\n"
                                                            "DESCRIPTION:Agenda\n"));
        // The id is the book's uid, a slash and the item's UID.
        QCOMPARE(e.eventID, "cal/e1");
        QCOMPARE(e.calendarID, "cal");
        QCOMPARE(e.title, "Standup");
        QCOMPARE(e.start, utc("2026-01-05T08:00:00Z"));
        QCOMPARE(e.end, utc("2026-01-05T09:00:00Z"));
        QCOMPARE(e.location, "Room 1");
        QCOMPARE(e.url, QUrl("https://example.org/x"));
        QCOMPARE(e.notes, "Agenda");
        // An event without a rule reads as never. An empty choice is different: it stands for a
        // rule that exists but matches no menu entry.
        QCOMPARE(e.repeatRule, RepeatRule::never);
        QVERIFY(!e.isRepeating);
        QVERIFY(!e.isReadOnly);
    }

    // Folded lines, escapes, quoted parameters and lower-case names read as the standard says.
    void foldedAndEscaped() {
        // The doubled backslashes put iCalendar escapes into the text: \, is a comma and \n a line
        // break. The real newline before "  line" is a fold, which swallows one space, so the
        // second space remains and gives "second line". The colon inside the quoted CN must not be
        // taken as the end of the parameters.
        const CalendarEvent e =
            only(vevent(QString(jan5) + "description:Agenda\\, part one\\nsecond\n  line\n"
                                        "ORGANIZER;CN=\"Boss: the one\":mailto:boss@example.org\n"
                                        "ATTENDEE;PARTSTAT=declined:mailto:me@example.org\n"));
        QCOMPARE(e.notes, "Agenda, part one\nsecond line");
        QVERIFY(e.isInvitation);
        QVERIFY(e.isDeclined);
    }

    // An empty choice means that the event repeats but no menu entry describes it exactly.
    void repeatRules_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<std::optional<RepeatRule>>("choice");
        QTest::newRow("daily") << "FREQ=DAILY" << std::optional(RepeatRule::daily);
        QTest::newRow("every 3 days") << "FREQ=DAILY;INTERVAL=3" << std::optional<RepeatRule>();
        // The weekdays choice needs the full set Monday to Friday; the next row drops Friday and
        // gets no choice.
        QTest::newRow("weekdays") << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"
                                  << std::optional(RepeatRule::weekdays);
        QTest::newRow("no friday") << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH" << std::optional<RepeatRule>();
        QTest::newRow("weekly one day") << "FREQ=WEEKLY;BYDAY=MO" << std::optional(RepeatRule::weekly);
        // With an interval of two weeks the listed days do not matter: Monday and Saturday
        // together still read as biweekly.
        QTest::newRow("biweekly any days")
            << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,SA" << std::optional(RepeatRule::biweekly);
        QTest::newRow("monthly") << "FREQ=MONTHLY" << std::optional(RepeatRule::monthly);
        QTest::newRow("yearly") << "FREQ=YEARLY" << std::optional(RepeatRule::yearly);
        QTest::newRow("every 2 months") << "FREQ=MONTHLY;INTERVAL=2" << std::optional<RepeatRule>();
    }

    // isRepeating must hold for the rows with an empty choice too, since it tells a custom rule
    // from no rule. January is enough for the yearly row as well, because the start itself is an
    // occurrence.
    void repeatRules() {
        QFETCH(QString, rule);
        QFETCH(std::optional<RepeatRule>, choice);
        const auto events = read(vevent(QString(jan5) + "RRULE:" + rule + "\n"));
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.first().repeatRule, choice);
        QVERIFY(events.first().isRepeating);
    }

    // Every rule written for a menu choice reads back as that choice.
    void writtenRulesReadBack() {
        for (RepeatRule rule : RepeatRules::all()) {
            // The start is a Monday, so even the weekdays rule includes it and the first
            // occurrence can be compared with draft.start.
            EventDraft draft{
                "Plan",      utc("2026-01-05T08:00:00Z"), utc("2026-01-05T09:00:00Z"), false, rule, "cal", {},
                std::nullopt};
            const auto events = read(ICalMapping::newEvent(draft, "n1", book(), utc("2026-01-01T00:00:00Z")));
            QVERIFY(!events.isEmpty());
            QCOMPARE(events.first().repeatRule, rule);
            QCOMPARE(events.first().start, draft.start);
        }
    }

    // An invitation needs an organizer other than the book's address and attendees as well; either
    // one alone is not enough. The first row writes the user's address as ME to differ in case
    // from the book's.
    void participants_data() {
        QTest::addColumn<QString>("people");
        QTest::addColumn<bool>("invitation");
        QTest::addColumn<bool>("declined");
        QTest::newRow("organised by another, with attendees")
            << "ORGANIZER:mailto:boss@example.org\nATTENDEE;PARTSTAT=ACCEPTED:mailto:ME@example.org\n"
            << true << false;
        QTest::newRow("organised by another, no attendees") << "ORGANIZER:mailto:boss@example.org\n"
                                                            << false << false;
        QTest::newRow("organised by me")
            << "ORGANIZER:mailto:me@example.org\nATTENDEE:mailto:you@example.org\n"
            << false << false;
        QTest::newRow("declined")
            << "ORGANIZER:mailto:boss@example.org\nATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\n"
            << true << true;
    }

    void participants() {
        QFETCH(QString, people);
        QFETCH(bool, invitation);
        QFETCH(bool, declined);
        const CalendarEvent e = only(vevent(QString(jan5) + people));
        QCOMPARE(e.isInvitation, invitation);
        QCOMPARE(e.isDeclined, declined);
        // The book is writable here, so an event is read-only exactly when it is an invitation.
        QCOMPARE(e.isReadOnly, invitation);
    }

    // The other way to become read-only: the calendar itself cannot be written, and the event must
    // not be mistaken for an invitation because of it.
    void readOnlyCalendar() {
        ICalMapping::Book b = book();
        b.writable = false;
        const auto events =
            ICalMapping::events({vevent(jan5)}, b, utc("2026-01-01T00:00:00Z"), utc("2026-02-01T00:00:00Z"));
        QVERIFY(events.value(0).isReadOnly);
        QVERIFY(!events.value(0).isInvitation);
    }

    // Alerts are seconds from the start, negative before it. The draft carries a single alert,
    // which stands for the first stored one (-900); the second (-300) must come through each kind
    // of edit. Changing to -600 gives {-600, -300}, removing gives {-300}.
    void alerts_data() {
        QTest::addColumn<std::optional<double>>("alert");
        QTest::addColumn<QList<double>>("alerts");
        QTest::newRow("changed") << std::optional(-600.0) << QList<double>{-600, -300};
        QTest::newRow("removed") << std::optional<double>() << QList<double>{-300};
        QTest::newRow("untouched") << std::optional(-900.0) << QList<double>{-900, -300};
    }

    // Absolute alarms and alarms counted from the end are no alerts, and they survive the change.
    void alerts() {
        QFETCH(std::optional<double>, alert);
        QFETCH(QList<double>, alerts);
        // Of these four alarms just the -PT15M and -PT5M ones count from the start and read as
        // alerts, as -900 and -300. The absolute and end-related ones are mixed in between to show
        // that position does not confuse the mapping.
        const QString alarms =
            "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20260105T070000Z\nEND:VALARM\n"
            "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM\n"
            "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:PT0S\nEND:VALARM\n"
            "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n";
        const QString stored = vevent(QString(jan5) + alarms);
        const CalendarEvent before = only(stored);
        QCOMPARE(before.alerts, (QList<double>{-900, -300}));
        EventDraft draft{before.title, before.start, before.end, false, before.repeatRule, "cal", {}, alert};
        const QString saved =
            ICalMapping::changedEvent(stored, draft, before, book(), utc("2026-01-02T00:00:00Z"));
        QCOMPARE(only(saved).alerts, alerts);
        // The two alarms that are no alerts plus the alerts left: four after a change, three after
        // a removal.
        QCOMPARE(saved.count("BEGIN:VALARM"), 2 + alerts.size());
        // The absolute alarm was stored first and must still come before the alerts counted from
        // the start.
        QVERIFY(saved.indexOf("20260105T070000Z") < saved.indexOf("TRIGGER:-PT"));
        QVERIFY(saved.contains("RELATED=END"));
    }

    // A rule the menu cannot show stays as stored unless another choice is made.
    void customRuleKept() {
        const QString stored = vevent(QString(jan5) + "RRULE:FREQ=DAILY;INTERVAL=3\n");
        const CalendarEvent before = read(stored).first();
        // The empty choice equals the one that was read, which means the repeat was not touched;
        // writing it must not be taken as a wish to stop repeating.
        EventDraft draft{"Renamed", before.start, before.end, false, std::nullopt, "cal", {}, std::nullopt};
        QVERIFY(ICalMapping::changedEvent(stored, draft, before, book(), utc("2026-01-02T00:00:00Z"))
                    .contains("FREQ=DAILY;INTERVAL=3"));
        draft.repeatRule = RepeatRule::weekly;
        // Starts from the stored text again, not from the renamed one, so the new choice is the
        // difference that replaces the rule.
        QCOMPARE(read(ICalMapping::changedEvent(stored, draft, before, book(), utc("2026-01-02T00:00:00Z")))
                     .first()
                     .repeatRule,
                 RepeatRule::weekly);
    }

    // Occurrences follow the wall clock of the event's zone across the change to summer time.
    void dstMonth() {
        // The Mondays are 2, 9, 16, 23 and 30 March, and the clocks go forward on the 29th. Thus
        // 09:00 in Berlin is 08:00Z for the first four and 07:00Z for the last.
        const auto events = read(
            vevent("DTSTART;TZID=Europe/Berlin:20260302T090000\nDTEND;TZID=Europe/Berlin:20260302T093000\n"
                   "RRULE:FREQ=WEEKLY\n"),
            "2026-03-01T00:00:00Z", "2026-04-01T00:00:00Z");
        QCOMPARE(events.size(), 5);
        for (const CalendarEvent& e : events)
            QCOMPARE(e.start.toTimeZone(berlin).time(), QTime(9, 0));
        QCOMPARE(events.last().start, utc("2026-03-30T07:00:00Z"));
    }

    // A moved occurrence replaces the series' one; an excluded one is gone; the find rule names
    // the moved occurrence by its original id.
    void movedAndExcluded() {
        // Four weekly occurrences, 5, 12, 19 and 26 January, of which the 19th is excluded.
        const QString series = vevent(QString(jan5) + "RRULE:FREQ=WEEKLY;COUNT=4\n"
                                                      "EXDATE;TZID=Europe/Berlin:20260119T090000\n");
        // Sharing the series' UID and naming the 12th in RECURRENCE-ID makes this a replacement
        // for that occurrence rather than another event. With the 19th gone, three occurrences
        // remain.
        const QString moved = vevent("RECURRENCE-ID;TZID=Europe/Berlin:20260112T090000\n"
                                     "DTSTART;TZID=Europe/Berlin:20260113T140000\n"
                                     "DTEND;TZID=Europe/Berlin:20260113T150000\n")
                                  .replace("Standup", "Moved");
        const auto events = ICalMapping::events({series, moved}, book(), utc("2026-01-01T00:00:00Z"),
                                                utc("2026-02-01T00:00:00Z"));
        QStringList seen;
        for (const CalendarEvent& e : events)
            seen << e.title + " " + e.start.toTimeZone(berlin).toString("MM-dd HH");
        // Sorted so that the comparison does not depend on the order in which events are returned.
        seen.sort();
        QCOMPARE(seen, (QStringList{"Moved 01-13 14", "Standup 01-05 09", "Standup 01-26 09"}));

        const auto it =
            std::find_if(events.cbegin(), events.cend(), [](const auto& e) { return e.title == "Moved"; });
        // The result has two layers: an error, or a value that may be empty when the item does not
        // exist. Both must be checked before reading through it.
        const auto found = ICalMapping::find({series, moved}, book(), *it);
        QVERIFY(found && *found);
        // The id keeps the original time on the 12th, although the event passed in starts on the
        // 13th at 14:00. An edit keyed on the new time would miss the stored occurrence.
        QCOMPARE((*found)->recurrenceId, "20260112T090000");
        QVERIFY(!(*found)->instance.isEmpty());
        QVERIFY(!(*found)->isFirst);
    }

    // The part of a series before an occurrence has exactly the series' occurrences before it, and
    // its end is written as the start is: a date, a UTC time for zoned starts, or floating.
    void earlierPart_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("rule");
        // The split is the third occurrence, 19 January 09:00 in Berlin. The last one before it is
        // on the 12th, and 09:00 there is written as 080000Z.
        QTest::newRow("zoned, without end") << QString(jan5) + "RRULE:FREQ=WEEKLY\n"
                                            << "2026-01-19T08:00:00Z"
                                            << "RRULE:FREQ=WEEKLY;UNTIL=20260112T080000Z";
        // A counted rule stays counted. Before the split the rule yields the 5th and the 12th,
        // hence COUNT=2: the excluded 12th still uses up a count, while the extra date on the 7th
        // does not. What is left to see is the 5th and the 7th.
        QTest::newRow("counted, with extra and excluded dates")
            << QString(jan5) + "RRULE:FREQ=WEEKLY;COUNT=4\nRDATE;TZID=Europe/Berlin:20260107T090000\n"
                               "RDATE;TZID=Europe/Berlin:20260121T090000\n"
                               "EXDATE;TZID=Europe/Berlin:20260112T090000\n"
                               "EXDATE;TZID=Europe/Berlin:20260126T090000\n"
            << "2026-01-19T08:00:00Z"
            << "RRULE:FREQ=WEEKLY;COUNT=2";
        // 23:00Z on the 9th is midnight of the 10th in Berlin, so the last day kept is the 9th.
        // The trailing \r in the expected text proves that no time follows the date.
        QTest::newRow("all day, until a date")
            << "DTSTART;VALUE=DATE:20260105\nDTEND;VALUE=DATE:20260106\nRRULE:FREQ=DAILY;UNTIL=20260120\n"
            << "2026-01-09T23:00:00Z"
            << "RRULE:FREQ=DAILY;UNTIL=20260109\r";
        // The split is 09:00 on the 8th in the book's zone, which leaves the 7th as the last
        // occurrence. The \r shows that the end has no Z, in keeping with the floating start.
        QTest::newRow("floating") << "DTSTART:20260105T090000\nDTEND:20260105T100000\nRRULE:FREQ=DAILY\n"
                                  << "2026-01-08T08:00:00Z"
                                  << "RRULE:FREQ=DAILY;UNTIL=20260107T090000\r";
    }

    void earlierPart() {
        QFETCH(QString, body);
        QFETCH(QString, split);
        QFETCH(QString, rule);
        const QString series = vevent(body);
        const QString earlier = ICalMapping::seriesBefore(series, utc(split), book());
        // Compares strictly, so an occurrence right at the split belongs to the later part.
        const auto starts = [](const QList<CalendarEvent>& events, const QDateTime& before) {
            QStringList out;
            for (const CalendarEvent& e : events) {
                if (e.start < before)
                    out.append(e.start.toUTC().toString(Qt::ISODate));
            }
            out.sort();
            return out;
        };
        const QStringList expected = starts(read(series), utc(split));
        // Keeps a row from passing with next to nothing to compare.
        QVERIFY(expected.size() > 1);
        // The far cutoff filters nothing out of January, so an occurrence wrongly kept at or after
        // the split would show up here.
        QCOMPARE(starts(read(earlier), utc("2027-01-01T00:00:00Z")), expected);
        QVERIFY2(earlier.contains(rule), qPrintable(earlier));
    }

    void findRule() {
        const QString series = vevent(QString(jan5) + "RRULE:FREQ=WEEKLY\n");
        CalendarEvent third = read(series).value(2);
        auto found = ICalMapping::find({series}, book(), third);
        QVERIFY(found && *found);
        // Index 2 is the third Monday, the 19th. The id is written in the wall time of the event's
        // zone, 09:00, not as 08:00Z.
        QCOMPARE((*found)->recurrenceId, "20260119T090000");

        // A series whose occurrence is no longer there.
        third.start = third.start.addSecs(1800);
        // Half an hour later, at 09:30, the series has no occurrence. That is an error with a
        // message, unlike an item that is missing altogether, which gives an empty value.
        found = ICalMapping::find({series}, book(), third);
        QVERIFY(!found);
        QCOMPARE(found.error().description, "The event is gone.");

        // A single event moved elsewhere is still found; a gone one is nothing.
        CalendarEvent single = only(vevent(jan5));
        // Without a series there is no occurrence to match, so a start three days off does not
        // stop the event from being found.
        single.start = single.start.addDays(-3);
        QVERIFY(ICalMapping::find({vevent(jan5)}, book(), single).value().has_value());
        QVERIFY(!ICalMapping::find({}, book(), single).value().has_value());
    }

    void malformed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("occurrences");
        QTest::addColumn<bool>("repeating");
        // A good weekly rule would give four occurrences in January. A rule that cannot be read
        // falls back to the start alone, yet the event still counts as repeating.
        QTest::newRow("broken rule: the first occurrence")
            << vevent(QString(jan5) + "RRULE:FREQ=WEEKLY;BYDAY=XX;FOO\n") << 1 << true;
        QTest::newRow("no start: skipped") << vevent("DTEND:20260105T100000Z\n") << 0 << false;
        QTest::newRow("bad start: skipped") << vevent("DTSTART:next monday\n") << 0 << false;
        // 30 February does not exist, so the rule adds nothing to the start.
        QTest::newRow("a rule that never occurs: the start alone")
            << vevent(QString(jan5) + "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\n") << 1 << true;
        // The same impossible date sought second by second must end with the start rather than run
        // on.
        QTest::newRow("searching seconds: the first occurrence")
            << vevent(QString(jan5) + "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\n") << 1 << true;
        // From 5 January 08:00Z to the end of the range there are 38,400 minutes; the list is cut
        // at 2000.
        QTest::newRow("every minute: stops at the occurrence limit")
            << vevent(QString(jan5) + "RRULE:FREQ=MINUTELY\n") << 2000 << true;
        // More than 119,000 days lie between the start and the range. They must not use up the
        // limits, so that each of January's 31 days is found.
        QTest::newRow("from long ago: starts near the range")
            << vevent("DTSTART:17000101T090000Z\nDTEND:17000101T100000Z\nRRULE:FREQ=DAILY\n") << 31 << true;
        // A count has to be followed from the first occurrence, so the long way cannot be skipped.
        // Nine million days reach far beyond 2026, which means the empty result comes from the
        // step limit and not from the series having ended.
        QTest::newRow("counted from long ago: stops at the step limit")
            << vevent("DTSTART:17000101T090000Z\nDTEND:17000101T100000Z\nRRULE:FREQ=DAILY;COUNT=9000000\n")
            << 0 << true;
        QTest::newRow("not iCalendar") << QString("BEGIN:VEVENT\r\nthis is no") << 0 << false;
    }

    // The repeating column has no effect in rows that expect no events.
    void malformed() {
        QFETCH(QString, text);
        QFETCH(int, occurrences);
        QFETCH(bool, repeating);
        const auto events = read(text);
        QCOMPARE(events.size(), occurrences);
        if (!events.isEmpty())
            QCOMPARE(events.first().isRepeating, repeating);
    }

    // An item that repeats by a broken rule keeps repeating after a save that leaves the repeat alone.
    void brokenRuleKeptOnSave() {
        const QString stored = vevent(QString(jan5) + "RRULE:FREQ=WEEKLY;BYDAY=XX;FOO\n");
        const CalendarEvent before = only(stored);
        // A broken rule reads like a custom one, with an empty choice. The draft passes the same
        // empty choice back, and that is what keeps the rule in the saved text.
        QCOMPARE(before.repeatRule, std::nullopt);
        EventDraft draft{"Renamed", before.start, before.end, false, std::nullopt, "cal", {}, std::nullopt};
        const CalendarEvent after =
            only(ICalMapping::changedEvent(stored, draft, before, book(), utc("2026-01-02T00:00:00Z")));
        QCOMPARE(after.title, "Renamed");
        QVERIFY(after.isRepeating);
        QCOMPARE(after.repeatRule, std::nullopt);
    }

    // The end date is exclusive: an event until the 7th covers the 5th and the 6th. Dates become
    // midnight in the book's zone, and writing them must give the same dates back.
    void allDay() {
        const CalendarEvent e = only(vevent("DTSTART;VALUE=DATE:20260105\nDTEND;VALUE=DATE:20260107\n"));
        QVERIFY(e.isAllDay);
        QCOMPARE(e.start, QDateTime(QDate(2026, 1, 5), QTime(0, 0), berlin));
        QCOMPARE(e.end, QDateTime(QDate(2026, 1, 7), QTime(0, 0), berlin));
        // An alert may also be positive: 32400 seconds after midnight is 09:00 on the first day.
        EventDraft draft{"Trip", e.start, e.end, true, RepeatRule::never, "cal", {}, 32400};
        const CalendarEvent back =
            only(ICalMapping::newEvent(draft, "n", book(), utc("2026-01-01T00:00:00Z")));
        QCOMPARE(back.start, e.start);
        QCOMPARE(back.end, e.end);
        QVERIFY(back.isAllDay);
        QCOMPARE(back.alerts, QList<double>{32400});
    }

    // A bare date is placed at midnight in the book's zone, and hasTime is what tells it from a
    // task really due at midnight.
    void due_data() {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("hasTime");
        QTest::newRow("date") << "DUE;VALUE=DATE:20260110\n"
                              << QDateTime(QDate(2026, 1, 10), QTime(0, 0), berlin) << false;
        QTest::newRow("date-time") << "DUE:20260110T093000Z\n" << utc("2026-01-10T09:30:00Z") << true;
        QTest::newRow("zoned") << "DUE;TZID=Europe/Berlin:20260110T093000\n"
                               << utc("2026-01-10T08:30:00Z") << true;
    }

    void due() {
        QFETCH(QString, due);
        QFETCH(QDateTime, at);
        QFETCH(bool, hasTime);
        const auto r = ICalMapping::reminder(vtodo(due + "PRIORITY:3\n"), book());
        QVERIFY(r);
        QCOMPARE(r->id, "cal/t1");
        QCOMPARE(r->due, at);
        QCOMPARE(r->hasTime, hasTime);
        QCOMPARE(r->priority, 3);
    }

    // The at-time and early alarms move with the due time; other alarms stay.
    void reminderMoved() {
        // Due at 10:00Z with three absolute alarms: one at the due time, one 15 minutes before it
        // and one on the next day.
        const QString stored =
            vtodo("DUE:20260110T100000Z\n"
                  "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20260110T100000Z\nEND:VALARM\n"
                  "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20260110T094500Z\nEND:VALARM\n"
                  "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20260111T080000Z\nEND:VALARM\n");
        const auto before = ICalMapping::reminder(stored, book());
        // Derived from absolute times: 09:45 minus 10:00 is -900 seconds. The alarm at the due
        // time and the later one do not count as early.
        QCOMPARE(before->earlyAlert, std::optional(-900.0));
        // One hour later than stored, so the alarms tied to the due time belong at 11:00Z and
        // 10:45Z.
        ReminderDraft draft{"Call", {}, "cal", utc("2026-01-10T11:00:00Z"), true, RepeatRule::never, -900, 3};
        const QString saved =
            ICalMapping::changedReminder(stored, draft, before, book(), utc("2026-01-02T00:00:00Z"));
        // The old due time must be gone from the whole text, from DUE as well as from the alarm.
        QVERIFY(!saved.contains("20260110T100000Z"));
        QVERIFY(!saved.contains("20260110T094500Z"));
        QVERIFY(saved.contains("20260111T080000Z"));
        QVERIFY(saved.contains("20260110T110000Z"));
        QVERIFY(saved.contains("20260110T104500Z"));
        const auto after = ICalMapping::reminder(saved, book());
        QCOMPARE(after->due, draft.due);
        QCOMPARE(after->earlyAlert, std::optional(-900.0));
        QCOMPARE(after->priority, 3);

        // A whole day: no at-time or early alarm, no time.
        draft.hasTime = false;
        // The draft still asks for an early alert of -900, which has no meaning without a time and
        // must be dropped. The second save starts from the first one's text and so takes after,
        // the reminder read from that text, as its earlier state.
        const auto dayOnly = ICalMapping::reminder(
            ICalMapping::changedReminder(saved, draft, after, book(), utc("2026-01-02T00:00:00Z")), book());
        QVERIFY(!dayOnly->hasTime);
        QCOMPARE(dayOnly->earlyAlert, std::nullopt);
    }

    // The range includes its start and excludes its end: a task due on 1 March is listed, one due
    // on 1 April is not.
    void completedRange_data() {
        QTest::addColumn<QString>("todo");
        QTest::addColumn<bool>("listed");
        QTest::newRow("open, due at from") << "DUE:20260301T000000Z\n" << true;
        QTest::newRow("open, due at to") << "DUE:20260401T000000Z\n" << false;
        // This row and the next are both due on 10 March, inside the range, so the completion date
        // alone decides: 1 January is still listed, 22 December is too long ago.
        QTest::newRow("completed 60 days before")
            << "DUE:20260310T000000Z\nSTATUS:COMPLETED\nCOMPLETED:20260101T000000Z\n"
            << true;
        QTest::newRow("completed 70 days before")
            << "DUE:20260310T000000Z\nSTATUS:COMPLETED\nCOMPLETED:20251222T000000Z\n"
            << false;
        // An open task without a due date cannot fall in a range and is left out.
        QTest::newRow("no due date") << "STATUS:NEEDS-ACTION\n" << false;
    }

    void completedRange() {
        QFETCH(QString, todo);
        QFETCH(bool, listed);
        const auto listedReminders = ICalMapping::reminders(
            {vtodo(todo)}, book(), utc("2026-03-01T00:00:00Z"), utc("2026-04-01T00:00:00Z"));
        QCOMPARE(listedReminders.size() == 1, listed);
    }

    // Reopening works on the completed text, so whatever marked the task as done must be undone
    // there.
    void completing() {
        const QString stored = vtodo("DUE:20260310T000000Z\n");
        const QString done = ICalMapping::completedReminder(stored, true, utc("2026-03-02T00:00:00Z"));
        QVERIFY(ICalMapping::reminder(done, book())->isCompleted);
        QVERIFY(!ICalMapping::reminder(
                     ICalMapping::completedReminder(done, false, utc("2026-03-03T00:00:00Z")), book())
                     ->isCompleted);
    }

    // The split is at the first slash, so an item's own id may contain more of them while the
    // calendar's may not. A text without a slash, or with nothing before it, is no item id.
    void itemIDs() {
        QCOMPARE(ICalMapping::itemID("system-calendar", "a/b"), "system-calendar/a/b");
        QCOMPARE(ICalMapping::splitItemID("system-calendar/a/b"),
                 (std::pair<QString, QString>{"system-calendar", "a/b"}));
        QCOMPARE(ICalMapping::splitItemID("nothing"), std::nullopt);
        QCOMPARE(ICalMapping::splitItemID("/x"), std::nullopt);
    }
};

// The class is defined in a .cpp file, so the moc output for Q_OBJECT has to be included below,
// after the definition.
BRINDLET_TEST(TestICalMapping)
#include "tst_ICalMapping.moc"
