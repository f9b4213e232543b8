/*
 * Runs a CalendarService against a CalendarFixture and checks what it leaves behind: usage lines,
 * steps aside, opened links, started applications and the events in soon(). Most tests use the
 * service the fixture holds; the refusal test builds its own over RefusingSource, so that writes
 * can fail on demand. Calls that return futures go through finished(), which keeps the event loop
 * turning until the answer is there. Access has to be requested before a test reads events or
 * counts refreshes.
 */
#include "TestRegistry.h"
#include "app/Calendar/CalendarFixture.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A store that refuses every write when told, and counts the reads of a refresh.
class RefusingSource final : public CalendarSource {
public:
    // Only a reference is kept, so the inner store must outlive this wrapper; the test declares
    // the fixture first for that reason.
    explicit RefusingSource(CalendarSource& inner) : m_inner(inner) {}
    // Looked up on each write, so a test can set up with a working store and switch to refusing
    // later.
    bool refuse = false;
    // Goes up by one for each calendars() call. Reads of events and reminders are not counted.
    int calendarReads = 0;

    CalendarAccess access() const override { return m_inner.access(); }
    QFuture<CalendarAccess> requestAccess() override { return m_inner.requestAccess(); }
    QFuture<QList<CalendarInfo>> calendars() override {
        ++calendarReads;
        return m_inner.calendars();
    }
    QFuture<QList<CalendarEvent>> events(const QDateTime& from, const QDateTime& to) override {
        return m_inner.events(from, to);
    }
    QFuture<CalendarResult> saveEvent(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                      EditSpan span) override {
        // A refused write never reaches the inner store, so its contents stay as they were.
        return refuse ? refused() : m_inner.saveEvent(draft, editing, span);
    }
    QFuture<CalendarResult> deleteEvent(const CalendarEvent& event, EditSpan span) override {
        return refuse ? refused() : m_inner.deleteEvent(event, span);
    }
    CalendarAccess reminderAccess() const override { return m_inner.reminderAccess(); }
    QFuture<CalendarAccess> requestReminderAccess() override { return m_inner.requestReminderAccess(); }
    QFuture<QList<CalendarInfo>> reminderLists() override { return m_inner.reminderLists(); }
    QFuture<std::optional<QString>> defaultReminderList() override { return m_inner.defaultReminderList(); }
    QFuture<QList<CalendarReminder>> reminders(const QDateTime& from, const QDateTime& to) override {
        return m_inner.reminders(from, to);
    }
    QFuture<CalendarResult> saveReminder(const ReminderDraft& draft,
                                         const std::optional<CalendarReminder>& editing) override {
        return refuse ? refused() : m_inner.saveReminder(draft, editing);
    }
    QFuture<CalendarResult> setCompleted(const CalendarReminder& reminder, bool completed) override {
        return refuse ? refused() : m_inner.setCompleted(reminder, completed);
    }
    QFuture<CalendarResult> deleteReminder(const CalendarReminder& reminder) override {
        return refuse ? refused() : m_inner.deleteReminder(reminder);
    }
    void refreshAccounts() override { m_inner.refreshAccounts(); }

private:
    // The future is ready from the start, so finished() returns its result without turning the
    // event loop. The result carries an error instead of a value, which makes !result true.
    static QFuture<CalendarResult> refused() {
        return QtFuture::makeReadyFuture(
            CalendarResult(std::unexpected(CalendarError{QStringLiteral("Refused.")})));
    }
    CalendarSource& m_inner;
};

// Makes a half-hour event (1800 seconds) that starts at the given time.
EventDraft draft(const QDateTime& start) {
    EventDraft made;
    made.title = QStringLiteral("Review");
    made.start = start;
    made.end = start.addSecs(1800);
    made.calendarID = QStringLiteral("work");
    return made;
}

// Turns the event loop while waiting, because an answer delivered through that loop would never
// arrive if the thread just blocked. There is no time limit: a future that never finishes keeps
// the test here.
template <typename T> T finished(QFuture<T> future) {
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return future.result();
}

// A QFuture<void> has no result to return. Overload resolution prefers this plain function to the
// template.
void finished(QFuture<void> future) {
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Every message of the process while it lives.
struct LogCapture {
    // Static because the handler is a lambda without captures, as a plain function pointer
    // requires, and so has no instance to write to. Two captures alive at once would share this
    // list, and the second would clear it.
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture() {
        lines.clear();
        previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                // The category may be null, which QString::fromLatin1 would turn into a null
                // string; an empty text is used instead. A line reads "category text".
                lines.append(QString::fromLatin1(context.category ? context.category : "") +
                             QLatin1Char(' ') + text);
            });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake. Every test builds its own fixture, so usages and counts start afresh.
class TestCalendarService : public QObject {
    Q_OBJECT

private slots:
    void refusedWriteRecordsNothingAndDoesNotRefresh() {
        CalendarFixture f;
        RefusingSource refusing(f.source);
        // Shares the fixture's settings and callbacks, so its usage lines still land in f.shell.
        CalendarService service(
            refusing, f.settings, f.callbacks(), [&] { return f.now(); }, [] { return utcCalendar(); });
        finished(service.requestAccess());
        // Taken after access was granted, so the reads made on the way there are not held against
        // the refused writes.
        const int reads = refusing.calendarReads;
        f.shell.usages.clear();
        refusing.refuse = true;
        const CalendarResult result =
            finished(service.saveEvent(draft(f.now()), std::nullopt, EditSpan::thisEvent));
        QVERIFY(!result);
        QCOMPARE(result.error().description, QStringLiteral("Refused."));
        // The refusal never looks at the draft, so an empty one will do.
        QVERIFY(!finished(service.saveReminder({}, std::nullopt)));
        // Gives a refresh that was queued by mistake the chance to run before the counts are
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(f.shell.usages, QStringList());
        QCOMPARE(refusing.calendarReads, reads);
        QVERIFY(service.soon().isEmpty());
    }

    void writesRecordAndEventWritesRefresh() {
        CalendarFixture f;
        finished(f.service.requestAccess());
        QCOMPARE(f.shell.usages, QStringList{"calendar.access granted=yes"});
        // Set up after the access request, to count the refreshes that follow the writes.
        QSignalSpy refreshed(&f.service, &CalendarService::refreshed);
        QVERIFY(finished(f.service.saveEvent(draft(f.now()), std::nullopt, EditSpan::thisEvent)));
        // The refresh may come after the save has finished, so this retries instead of checking
        // once.
        QTRY_VERIFY(!refreshed.isEmpty());
        QCOMPARE(f.service.soon().size(), 1);
        finished(f.service.requestReminderAccess());
        ReminderDraft reminder;
        reminder.title = QStringLiteral("Milk");
        reminder.listID = QStringLiteral("reminders");
        reminder.due = f.now();
        QVERIFY(finished(f.service.saveReminder(reminder, std::nullopt)));
        // Reads the reminder back from the store, a day either side of its due time, because an
        // edit needs the stored item and not the draft.
        const auto saved = finished(f.source.reminders(f.now().addDays(-1), f.now().addDays(1)));
        // Taken after the reminder was created, so the comparison below covers the edit.
        const int before = int(refreshed.size());
        QVERIFY(finished(f.service.saveReminder(reminder, saved.first())));
        QCoreApplication::processEvents();
        QCOMPARE(int(refreshed.size()), before);
        QCOMPARE(f.shell.usages, (QStringList{"calendar.access granted=yes", "calendar.eventCreated",
                                              "calendar.reminderAccess granted=yes",
                                              "calendar.reminderCreated", "calendar.reminderChanged"}));
    }

    void soonIsTodayAndTomorrow() {
        // At 23:30 the edges of the window matter: the meeting at 00:00 today is long over but
        // still listed, tomorrow's at 23:59 is the last to fit, and one at 00:00 the day after is
        // out.
        CalendarFixture f(QDateTime(QDate(2025, 3, 10), QTime(23, 30), Qt::UTC));
        finished(f.service.requestAccess());
        const QDate today(2025, 3, 10);
        f.addMeeting(QStringLiteral("yesterday"), QDateTime(today.addDays(-1), QTime(23, 0), Qt::UTC), 30);
        f.addMeeting(QStringLiteral("today"), QDateTime(today, QTime(0, 0), Qt::UTC), 30);
        f.addMeeting(QStringLiteral("tomorrow"), QDateTime(today.addDays(1), QTime(23, 59), Qt::UTC), 1);
        f.addMeeting(QStringLiteral("later"), QDateTime(today.addDays(2), QTime(0, 0), Qt::UTC), 30);
        // The meetings were added after access was granted, so the list is read only after another
        // refresh.
        QVERIFY(f.refreshed());
        QStringList ids;
        for (const CalendarEvent& event : f.service.soon())
            ids.append(event.eventID);
        QCOMPARE(ids, (QStringList{"today", "tomorrow"}));
    }

    // Each opening goes through the hand-off, which writes down what it was asked, and the
    // calendar steps aside once something opened.
    void openingsGoThroughTheHandOff() {
        CalendarFixture f;
        CalendarEvent event;
        event.title = QStringLiteral("Review");
        f.service.openInCalendarApp(std::nullopt, f.now());
        f.service.openForInvitees(event);
        // One entry for each of the two calls; an empty string means no particular application was
        // chosen.
        QCOMPARE(f.applications, (QStringList{"", ""}));
        QCOMPARE(f.shell.asides, 2);
        f.service.join(QUrl(QStringLiteral("https://example.zoom.us/j/1?pwd=secret")));
        QCOMPARE(f.opened, QStringList{"https://example.zoom.us/j/1?pwd=secret"});
        QCOMPARE(f.shell.asides, 3);
        QCOMPARE(f.shell.usages, (QStringList{"calendar.invitees", "calendar.join"}));
    }

    void joiningLogsNoLink() {
        CalendarFixture f;
        // Turns on debug messages in every category, so that the quietest lines are captured too.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        {
            // The block ends the capture before the filter rules are reset.
            LogCapture capture;
            f.service.join(QUrl(QStringLiteral("https://example.zoom.us/j/123?pwd=hush")));
            for (const QString& line : LogCapture::lines)
                QVERIFY2(!line.contains(u"hush") && !line.contains(u"/j/123"), qPrintable(line));
        }
        QLoggingCategory::setFilterRules({});
        // The whole link still has to reach the opener, or a silent log would prove nothing.
        QCOMPARE(f.opened, QStringList{"https://example.zoom.us/j/123?pwd=hush"});
    }

    void openWithIsADesktopEntryID_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("started");
        // A list with one empty string means the hand-off was asked for the default application;
        // the empty lists below mean it recorded none.
        QTest::newRow("default") << "" << QStringList{""};
        QTest::newRow("entry id") << "org.gnome.Evolution" << QStringList{"org.gnome.Evolution"};
        QTest::newRow("path") << "/usr/bin/evolution" << QStringList{};
        QTest::newRow("parent") << "../evil" << QStringList{};
        QTest::newRow("hidden") << ".evil" << QStringList{};
        QTest::newRow("command") << "sh -c true" << QStringList{};
        QTest::newRow("old bundle id") << "com.apple.iCal" << QStringList{"com.apple.iCal"};
    }

    void openWithIsADesktopEntryID() {
        QFETCH(QString, stored);
        QFETCH(QStringList, started);
        CalendarFixture f;
        f.settings.set(Setting::calendarOpenWith(), stored);
        CalendarEvent event;
        // Holds a quote, a semicolon and spaces, so it would stand out if it were pasted into a
        // link or command.
        event.eventID = QStringLiteral("E'; rm -rf ~");
        f.service.openInCalendarApp(event, f.now());
        QCOMPARE(f.applications, started);
        QVERIFY(f.opened.isEmpty()); // no link carries the event's id
        QCOMPARE(f.shell.asides, 1);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file.
BRINDLET_TEST(TestCalendarService)
#include "tst_CalendarService.moc"
