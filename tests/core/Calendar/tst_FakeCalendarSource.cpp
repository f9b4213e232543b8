/*
 * Checks the in-memory calendar source: access, refused writes, the expansion of repeating series,
 * edits to one or more occurrences, alerts and the delayed account refresh. Most tests build a
 * Fixture, which holds a manual clock and a source with access already granted, save or add a
 * series, and read the occurrences back for a date range. await() unpacks the futures the source
 * returns, and starts() reduces events to short texts for comparison. Time moves only when a test
 * advances the clock.
 */
#include "TestRegistry.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/Timers/ManualClock.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;

// alertsKeepTheRest_data() uses this type as a table column, which needs a registered meta-type.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

const CalendarMath utc(QTimeZone::utc(), Qt::Monday, 4);

// The default hour is 09:00, so ranges built from day() also begin and end at nine, not at
// midnight. An event at nine on the first day of a range is in it.
QDateTime day(int y, int m, int d, int hour = 9) {
    return QDateTime(QDate(y, m, d), QTime(hour, 0), Qt::UTC);
}

// Blocks the thread, so it suits futures that finish by themselves. One that waited for the test
// to advance the manual clock would hang here.
template <typename T> T await(QFuture<T> future) {
    future.waitForFinished();
    return future.result();
}

EventDraft draft(const char* title, QDateTime start, std::optional<RepeatRule> rule = std::nullopt) {
    EventDraft made;
    made.title = QString::fromLatin1(title);
    made.start = start;
    made.end = start.addSecs(3600);
    // Left empty unless given, which is not the same as RepeatRule::never. A change saved without
    // a rule leaves the series repeating, as splits() shows.
    made.repeatRule = rule;
    made.calendarID = QStringLiteral("work");
    return made;
}

// The year is left out, so the ranges under test should stay within one year.
QStringList starts(const QList<CalendarEvent>& events) {
    QStringList texts;
    for (const CalendarEvent& event : events)
        texts.append(event.title + QLatin1Char(' ') + event.start.toString(QStringLiteral("MM-dd")));
    return texts;
}

struct Fixture {
    // Declared before the source because members are built in this order and the source receives
    // the clock in its initializer.
    ManualClock clock;
    FakeCalendarSource source{clock, utc};
    int changes = 0;

    Fixture() {
        // Set before the access request, so granting access already counts as the first change.
        // The callback holds this fixture's address, so a fixture must not be copied or moved.
        source.setOnChange([this] { ++changes; });
        await(source.requestAccess());
    }

    QList<CalendarEvent> events(QDateTime from, QDateTime to) { return await(source.events(from, to)); }
};

} // namespace

class TestFakeCalendarSource : public QObject {
    Q_OBJECT

private slots:
    void withoutAccess() {
        ManualClock clock;
        // Built by hand because Fixture would ask for access in its constructor. Reading without
        // access gives an empty answer, while writing gives an error that names what was refused.
        FakeCalendarSource source(clock, utc);
        QVERIFY(await(source.calendars()).isEmpty());
        QVERIFY(!await(source.defaultReminderList()));
        QCOMPARE(
            await(source.saveEvent(draft("A", day(2025, 1, 1)), std::nullopt, EditSpan::thisEvent)).error(),
            CalendarError{QStringLiteral("No access to calendars.")});
        QCOMPARE(await(source.saveReminder({}, std::nullopt)).error(),
                 CalendarError{QStringLiteral("No access to reminders.")});
    }

    void refusedWriteChangesNothing() {
        Fixture f;
        QVERIFY(await(f.source.saveEvent(draft("A", day(2025, 1, 6), RepeatRule::weekly), std::nullopt,
                                         EditSpan::thisEvent)));
        const auto before = f.events(day(2025, 1, 1), day(2025, 2, 1));
        EventDraft holiday = draft("B", day(2025, 1, 7));
        holiday.calendarID = QStringLiteral("holidays");
        // The target calendar has to be checked before the series is touched. Splitting or
        // removing it first would lose occurrences when the save is then refused.
        QCOMPARE(await(f.source.saveEvent(holiday, before.first(), EditSpan::futureEvents)).error(),
                 CalendarError{QStringLiteral("That calendar cannot be changed.")});
        CalendarEvent gone = before.first();
        // An unknown ID must fail rather than be saved as a new event.
        gone.eventID = QStringLiteral("missing");
        QVERIFY(!await(f.source.saveEvent(draft("C", day(2025, 1, 8)), gone, EditSpan::thisEvent)));
        QCOMPARE(f.events(day(2025, 1, 1), day(2025, 2, 1)), before);
        QCOMPARE(f.changes, 2); // the access request and the one save
    }

    void monthlyFrom31January() {
        Fixture f;
        QVERIFY(await(f.source.saveEvent(draft("M", day(2025, 1, 31), RepeatRule::monthly), std::nullopt,
                                         EditSpan::thisEvent)));
        // February has no 31st and gets the 28th, but March is back on the 31st. Dates are
        // therefore counted from the series start; stepping from the previous occurrence would
        // stay on the 28th.
        QCOMPARE(starts(f.events(day(2025, 1, 1), day(2025, 5, 1))),
                 (QStringList{"M 01-31", "M 02-28", "M 03-31", "M 04-30"}));
    }

    void weekdaysSkipTheWeekend() {
        Fixture f;
        // 8 March 2025 is a Saturday, so the series has no occurrence on its own start date and
        // begins on Monday the 10th.
        QVERIFY(await(f.source.saveEvent(draft("W", day(2025, 3, 8), RepeatRule::weekdays), std::nullopt,
                                         EditSpan::thisEvent)));
        // An occurrence on 12 March at 09:00 would start exactly at the end of the range, and it
        // is not returned.
        QCOMPARE(starts(f.events(day(2025, 3, 1), day(2025, 3, 12))), (QStringList{"W 03-10", "W 03-11"}));
    }

    void splits_data() {
        // An index into the unsplit weekly series, counted from 0: 6, 13, 20 and 27 January.
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("span");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("change this") << 1 << int(EditSpan::thisEvent) << false
                                     << QStringList{"S 01-06", "N 01-13", "S 01-20", "S 01-27"};
        QTest::newRow("change the third and later")
            << 2 << int(EditSpan::futureEvents) << false
            << QStringList{"S 01-06", "S 01-13", "N 01-20", "N 01-27"};
        // No earlier occurrence is left to keep, so the change replaces the whole series. Deleting
        // from the first one likewise leaves nothing.
        QTest::newRow("change from the first") << 0 << int(EditSpan::futureEvents) << false
                                               << QStringList{"N 01-06", "N 01-13", "N 01-20", "N 01-27"};
        QTest::newRow("delete this") << 1 << int(EditSpan::thisEvent) << true
                                     << QStringList{"S 01-06", "S 01-20", "S 01-27"};
        QTest::newRow("delete from the first") << 0 << int(EditSpan::futureEvents) << true << QStringList{};
    }

    void splits() {
        QFETCH(int, occurrence);
        QFETCH(int, span);
        QFETCH(bool, deleting);
        QFETCH(QStringList, after);
        Fixture f;
        QVERIFY(await(f.source.saveEvent(draft("S", day(2025, 1, 6), RepeatRule::weekly), std::nullopt,
                                         EditSpan::thisEvent)));
        const auto events = f.events(day(2025, 1, 1), day(2025, 2, 1));
        const CalendarEvent picked = events.at(occurrence);
        // The new draft starts where the picked occurrence does and names no rule, yet the later
        // ones must still come weekly under the new title.
        EventDraft changed = draft("N", picked.start);
        const auto result = deleting
                                ? await(f.source.deleteEvent(picked, static_cast<EditSpan>(span)))
                                : await(f.source.saveEvent(changed, picked, static_cast<EditSpan>(span)));
        QVERIFY(result);
        const auto now = f.events(day(2025, 1, 1), day(2025, 2, 1));
        QCOMPARE(starts(now), after);
        // The occurrence taken out cannot be acted on again.
        if (span == int(EditSpan::thisEvent))
            QCOMPARE(await(f.source.deleteEvent(picked, EditSpan::thisEvent)).error().description,
                     QStringLiteral("The event is gone."));
    }

    void untilIsInclusive() {
        Fixture f;
        FakeCalendarSource::Series series;
        series.id = QStringLiteral("U");
        series.calendarID = QStringLiteral("work");
        series.title = QStringLiteral("U");
        series.start = day(2025, 1, 1);
        series.end = day(2025, 1, 1, 10);
        series.rule = RepeatRule::daily;
        // Exactly the start of the third occurrence, which still counts. The 4th does not.
        series.until = day(2025, 1, 3);
        f.source.addSeries(series);
        QCOMPARE(starts(f.events(day(2025, 1, 1), day(2025, 2, 1))),
                 (QStringList{"U 01-01", "U 01-02", "U 01-03"}));
        // A daily series without an end that began in 2010 needs 5479 steps to reach 2025. The
        // test expects expand() to return nothing for a range that far from the start.
        series.start = day(2010, 1, 1);
        series.end = day(2010, 1, 1, 10);
        series.until.reset();
        std::vector<FakeCalendarSource::Series> old{series};
        QVERIFY(FakeCalendarSource::expand(old, {}, utc, day(2025, 1, 1), day(2025, 2, 1)).isEmpty());
    }

    // A draft holds one alert while the stored event has two. Saving replaces or removes the first
    // and must keep the second: -600 and -3600 become -900 and -3600, or just -3600 when the draft
    // has none.
    void alertsKeepTheRest_data() {
        QTest::addColumn<std::optional<double>>("alert");
        QTest::addColumn<QList<double>>("alerts");
        QTest::newRow("another") << std::optional<double>(-900) << QList<double>{-900, -3600};
        QTest::newRow("none") << std::optional<double>() << QList<double>{-3600};
        QTest::newRow("the same") << std::optional<double>(-600) << QList<double>{-600, -3600};
    }

    void alertsKeepTheRest() {
        QFETCH(std::optional<double>, alert);
        QFETCH(QList<double>, alerts);
        Fixture f;
        FakeCalendarSource::Series series;
        series.id = QStringLiteral("A");
        series.calendarID = QStringLiteral("work");
        series.start = day(2025, 1, 1);
        series.end = day(2025, 1, 1, 10);
        series.alerts = {-600, -3600};
        f.source.addSeries(series);
        const CalendarEvent event = f.events(day(2025, 1, 1), day(2025, 1, 2)).first();
        EventDraft changed = draft("A", event.start);
        changed.alert = alert;
        QVERIFY(await(f.source.saveEvent(changed, event, EditSpan::thisEvent)));
        QCOMPARE(f.events(day(2025, 1, 1), day(2025, 1, 2)).first().alerts, alerts);
    }

    void accountRefreshBringsServerSeries() {
        Fixture f;
        FakeCalendarSource::Series series;
        series.id = QStringLiteral("S");
        series.calendarID = QStringLiteral("home");
        series.start = day(2025, 1, 1);
        series.end = day(2025, 1, 1, 10);
        f.source.addOnServer(series);
        // Read after addOnServer(), so the later comparison counts the changes of the refresh
        // alone.
        const int before = f.changes;
        f.source.refreshAccounts();
        // The refresh has been asked for but the clock has not moved, so the series must not be
        // there yet.
        QVERIFY(f.source.series().empty());
        // Advancing the clock completes the refresh within this call, with no event loop. The
        // arrival is reported as one change.
        f.clock.advance(0.2);
        QCOMPARE(f.source.series().size(), size_t(1));
        QCOMPARE(f.changes, before + 1);
        QCOMPARE(f.source.accountRefreshes(), 1);
    }
};

BRINDLET_TEST(TestFakeCalendarSource)
#include "tst_FakeCalendarSource.moc"
