/*
 * Checks a calendar source that makes its underlying source late, through a factory callback given
 * to its constructor. One test hands over a fake and follows calls made before the event loop
 * turns, then a save whose change reaches the listener. The other hands over a null pointer and
 * pins down the answers that remain. Both queue a call first and then turn the event loop, because
 * the factory's outcome takes effect only there.
 */
#include "TestRegistry.h"
#include "app/Calendar/CalendarFixture.h"
#include "app/Calendar/LoadedCalendarSource.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

class TestLoadedCalendarSource : public QObject {
    Q_OBJECT

private slots:
    // Calls made before the event loop runs wait for the source and are answered by it; its
    // changes reach the listener.
    void callsWaitForTheSource() {
        ManualClock clock;
        int made = 0;
        LoadedCalendarSource source([&] {
            ++made;
            return std::make_unique<FakeCalendarSource>(clock, utcCalendar());
        });
        int changes = 0;
        source.setOnChange([&] { ++changes; });

        QCOMPARE(source.access(), CalendarAccess::notDetermined);
        QFuture<CalendarAccess> granted = source.requestAccess();
        QFuture<QList<CalendarInfo>> calendars = source.calendars();
        // Asking for access and queueing two requests has not run the factory in this turn.
        QCOMPARE(made, 0);
        QVERIFY(!granted.isFinished());

        QTRY_VERIFY(calendars.isFinished());
        QCOMPARE(made, 1);
        QCOMPARE(granted.result(), CalendarAccess::fullAccess);
        QVERIFY(!calendars.result().isEmpty());
        QCOMPARE(source.access(), CalendarAccess::fullAccess);

        // Loading may already have raised the count, so the save is judged by growth from here.
        const int before = changes;
        EventDraft draft;
        draft.title = QStringLiteral("Stand-up");
        draft.calendarID = calendars.result().first().id;
        draft.start = QDateTime(QDate(2025, 3, 10), QTime(10, 0), Qt::UTC);
        draft.end = draft.start.addSecs(900);
        QFuture<CalendarResult> saved = source.saveEvent(draft, std::nullopt, EditSpan::thisEvent);
        QTRY_VERIFY(saved.isFinished());
        QVERIFY(saved.result().has_value());
        QTRY_VERIFY(changes > before);
    }

    // Without a source (the module could not be loaded) the calendars read as denied and empty, and
    // a write fails with a message; the waiting listener hears of it.
    void noSourceMeansNoAccess() {
        LoadedCalendarSource source([] { return std::unique_ptr<CalendarSource>(); });
        int changes = 0;
        source.setOnChange([&] { ++changes; });
        QFuture<QList<CalendarEvent>> waiting =
            source.events(QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc().addDays(1));
        QTRY_VERIFY(waiting.isFinished());
        QVERIFY(waiting.result().isEmpty());
        // The failed load is told exactly once; from then on access reads as denied.
        QCOMPARE(changes, 1);
        QCOMPARE(source.access(), CalendarAccess::denied);
        QCOMPARE(source.reminderAccess(), CalendarAccess::denied);
        // Answered on the spot now: result() would block on a future that was still pending.
        QCOMPARE(source.requestAccess().result(), CalendarAccess::denied);

        QFuture<CalendarResult> saved = source.saveReminder(ReminderDraft{}, std::nullopt);
        QVERIFY(saved.isFinished());
        QVERIFY(!saved.result().has_value());
        QVERIFY(!saved.result().error().description.isEmpty());
    }
};

} // namespace

BRINDLET_TEST(TestLoadedCalendarSource)
#include "tst_LoadedCalendarSource.moc"
