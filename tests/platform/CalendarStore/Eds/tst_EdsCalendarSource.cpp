#include "TestRegistry.h"

#include "platform/CalendarStore/EdsCalendarSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// Evolution Data Server is D-Bus activated on this test's private bus (dbus-run-session); its
// registry and factory get private XDG folders through the bus's activation environment.
QString startPrivateStore(const QString& root) {
    const QStringList names{"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    QMap<QString, QString> environment;
    for (const QString& name : names) {
        const QString path = root + "/" + name.section('_', 1, 1).toLower();
        QDir().mkpath(path);
        qputenv(name.toUtf8(), path.toUtf8());
        environment.insert(name, path);
    }
    environment.insert("GSETTINGS_BACKEND", "memory");
    qputenv("GSETTINGS_BACKEND", "memory");
    // A second local calendar, for moving events between calendars.
    QDir().mkpath(root + "/config/evolution/sources");
    QFile work(root + "/config/evolution/sources/work.source");
    if (!work.open(QIODevice::WriteOnly))
        return "cannot write the calendar source";
    work.write("[Data Source]\nDisplayName=Work\nEnabled=true\nParent=local-stub\n\n"
               "[Calendar]\nBackendName=local\nColor=#3366cc\nSelected=true\n");
    work.close();
    if (!QDBusConnection::sessionBus().isConnected())
        return "no session bus: the test runs under dbus-run-session";
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "UpdateActivationEnvironment");
    qDBusRegisterMetaType<QMap<QString, QString>>();
    call << QVariant::fromValue(environment);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return "the bus refused the activation environment: " + reply.errorMessage();
    return {};
}

template <typename T> T await(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        qWarning() << "the store did not answer within a minute";
    return future.isFinished() ? future.result() : T{};
}

QDateTime at(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODate);
}

QList<CalendarEvent> titled(const QList<CalendarEvent>& events, const QString& title) {
    QList<CalendarEvent> out;
    for (const CalendarEvent& e : events) {
        if (e.title == title)
            out.append(e);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

const QString personal = "system-calendar";
const QString tasks = "system-task-list";

} // namespace

class TestEdsCalendarSource : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<EdsCalendarSource> m_source;
    int m_changes = 0;
    QDateTime m_from = at("2030-01-01T00:00:00Z");
    QDateTime m_to = at("2030-03-01T00:00:00Z");

    QList<CalendarEvent> events() { return await(m_source->events(m_from, m_to)); }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        const QString problem = startPrivateStore(m_root.path());
        if (!problem.isEmpty())
            QFAIL(qPrintable("Evolution Data Server cannot start: " + problem));
        m_source = std::make_unique<EdsCalendarSource>();
        m_source->setOnChange([this] { ++m_changes; });
        QCOMPARE(m_source->access(), CalendarAccess::notDetermined);
        const CalendarAccess access = await(m_source->requestAccess());
        if (access != CalendarAccess::fullAccess)
            QFAIL("Evolution Data Server cannot start: its registry did not answer on the session bus");
    }

    void calendars() {
        const QList<CalendarInfo> calendars = await(m_source->calendars());
        const auto find = [&](const QString& id) {
            return std::find_if(calendars.cbegin(), calendars.cend(),
                                [&](const auto& c) { return c.id == id; });
        };
        QVERIFY(find(personal) != calendars.cend());
        QVERIFY(find(personal)->allowsChanges);
        QVERIFY(find("work") != calendars.cend());
        QCOMPARE(find("work")->title, "Work");
        QCOMPARE(find("work")->color, (QList<double>{0x33 / 255.0, 0x66 / 255.0, 0xcc / 255.0}));
        QCOMPARE(find("work")->account, find(personal)->account);
        QVERIFY(!find("work")->account.isEmpty());
        const QList<CalendarInfo> lists = await(m_source->reminderLists());
        QVERIFY(std::any_of(lists.cbegin(), lists.cend(), [](const auto& l) { return l.id == tasks; }));
        QCOMPARE(await(m_source->defaultReminderList()), tasks);
    }

    void eventSeries() {
        EventDraft draft{"Weekly",
                         at("2030-01-07T09:00:00Z"),
                         at("2030-01-07T10:00:00Z"),
                         false,
                         RepeatRule::weekly,
                         personal,
                         {},
                         -900};
        const int changesBefore = m_changes;
        QVERIFY(await(m_source->saveEvent(draft, std::nullopt, EditSpan::thisEvent)).has_value());
        QTRY_VERIFY(m_changes > changesBefore);
        QList<CalendarEvent> weekly = titled(events(), "Weekly");
        QCOMPARE(weekly.size(), 8);
        QCOMPARE(weekly[0].eventID.section('/', 0, 0), personal);
        QCOMPARE(weekly[0].alerts, QList<double>{-900});
        QCOMPARE(weekly[0].repeatRule, RepeatRule::weekly);

        // This occurrence only: moved an hour later under another title.
        EventDraft moved = draft;
        moved.title = "Moved";
        moved.start = weekly[1].start.addSecs(3600);
        moved.end = weekly[1].end.addSecs(3600);
        moved.repeatRule = std::nullopt;
        QVERIFY(await(m_source->saveEvent(moved, weekly[1], EditSpan::thisEvent)).has_value());
        QCOMPARE(titled(events(), "Weekly").size(), 7);
        QCOMPARE(titled(events(), "Moved").size(), 1);
        QCOMPARE(titled(events(), "Moved")[0].start, moved.start);

        // This and the following occurrences from the fourth on.
        weekly = titled(events(), "Weekly");
        EventDraft later = draft;
        later.title = "Later";
        later.start = weekly[2].start;
        later.end = weekly[2].end;
        QVERIFY(await(m_source->saveEvent(later, weekly[2], EditSpan::futureEvents)).has_value());
        QCOMPARE(titled(events(), "Weekly").size(), 2);
        QCOMPARE(titled(events(), "Later").size(), 5);
        QCOMPARE(titled(events(), "Later")[0].start, weekly[2].start);

        // Deleting one occurrence, then a series from its first one.
        QVERIFY(await(m_source->deleteEvent(titled(events(), "Later")[1], EditSpan::thisEvent)).has_value());
        QCOMPARE(titled(events(), "Later").size(), 4);
        QVERIFY(
            await(m_source->deleteEvent(titled(events(), "Later")[0], EditSpan::futureEvents)).has_value());
        QCOMPARE(titled(events(), "Later").size(), 0);
        QCOMPARE(titled(events(), "Weekly").size(), 2);
    }

    // A move to another calendar leaves exactly one copy.
    void moveToAnotherCalendar() {
        EventDraft draft{"Lunch",
                         at("2030-02-04T12:00:00Z"),
                         at("2030-02-04T13:00:00Z"),
                         false,
                         RepeatRule::never,
                         personal,
                         {},
                         std::nullopt};
        QVERIFY(await(m_source->saveEvent(draft, std::nullopt, EditSpan::thisEvent)).has_value());
        const CalendarEvent lunch = titled(events(), "Lunch").value(0);
        draft.calendarID = "work";
        QVERIFY(await(m_source->saveEvent(draft, lunch, EditSpan::thisEvent)).has_value());
        const QList<CalendarEvent> after = titled(events(), "Lunch");
        QCOMPARE(after.size(), 1);
        QCOMPARE(after[0].calendarID, "work");
        QVERIFY(await(m_source->deleteEvent(after[0], EditSpan::thisEvent)).has_value());
    }

    // Refusals are reported and change nothing.
    void refusals() {
        EventDraft draft{"Refused",
                         at("2030-02-11T12:00:00Z"),
                         at("2030-02-11T13:00:00Z"),
                         false,
                         RepeatRule::never,
                         "no-such-calendar",
                         {},
                         std::nullopt};
        CalendarResult result = await(m_source->saveEvent(draft, std::nullopt, EditSpan::thisEvent));
        QVERIFY(!result);
        QCOMPARE(result.error().description, "The calendar is gone.");

        // The store itself refuses: the birthdays calendar is made from contacts and takes no
        // events; a move there leaves the event where it was.
        const QList<CalendarInfo> calendars = await(m_source->calendars());
        QVERIFY(std::any_of(calendars.cbegin(), calendars.cend(),
                            [](const auto& c) { return c.id == "birthdays" && !c.allowsChanges; }));
        draft.calendarID = personal;
        QVERIFY(await(m_source->saveEvent(draft, std::nullopt, EditSpan::thisEvent)).has_value());
        const CalendarEvent stays = titled(events(), "Refused").value(0);
        draft.calendarID = "birthdays";
        QVERIFY(!await(m_source->saveEvent(draft, std::nullopt, EditSpan::thisEvent)));
        result = await(m_source->saveEvent(draft, stays, EditSpan::thisEvent));
        QVERIFY(!result);
        QVERIFY(!result.error().description.isEmpty());
        QCOMPARE(titled(events(), "Refused").size(), 1);
        QCOMPARE(titled(events(), "Refused")[0].calendarID, personal);
        QVERIFY(await(m_source->deleteEvent(stays, EditSpan::thisEvent)).has_value());

        // A change to an event that another program deleted meanwhile.
        draft.calendarID = personal;
        QVERIFY(await(m_source->saveEvent(draft, std::nullopt, EditSpan::thisEvent)).has_value());
        const CalendarEvent refused = titled(events(), "Refused").value(0);
        EdsCalendarSource other;
        QCOMPARE(await(other.requestAccess()), CalendarAccess::fullAccess);
        QVERIFY(await(other.deleteEvent(refused, EditSpan::thisEvent)).has_value());
        draft.title = "Changed";
        result = await(m_source->saveEvent(draft, refused, EditSpan::thisEvent));
        QVERIFY(!result);
        QCOMPARE(result.error().description, "The event is gone.");
        QVERIFY(titled(events(), "Changed").isEmpty());
        QVERIFY(titled(events(), "Refused").isEmpty());
    }

    void reminders() {
        // Completed reminders are listed by their completion date, which is today.
        const QDateTime today = QDateTime::currentDateTimeUtc();
        const QDateTime due(today.date().addDays(3), QTime(10, 0), QTimeZone::utc());
        ReminderDraft draft{"Call back", {}, tasks, due, true, RepeatRule::never, -900, 1};
        QVERIFY(await(m_source->saveReminder(draft, std::nullopt)).has_value());
        auto read = [&] { return await(m_source->reminders(today, today.addDays(10))); };
        QList<CalendarReminder> listed = read();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].title, "Call back");
        QCOMPARE(listed[0].due, draft.due);
        QCOMPARE(listed[0].earlyAlert, -900);
        QCOMPARE(listed[0].priority, 1);

        draft.title = "Call back later";
        draft.due = due.addSecs(3600);
        QVERIFY(await(m_source->saveReminder(draft, listed[0])).has_value());
        listed = read();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].title, "Call back later");
        QCOMPARE(listed[0].due, draft.due);

        QVERIFY(await(m_source->setCompleted(listed[0], true)).has_value());
        listed = read();
        QVERIFY(listed.value(0).isCompleted);

        QVERIFY(await(m_source->deleteReminder(listed[0])).has_value());
        QVERIFY(read().isEmpty());
        const CalendarResult gone = await(m_source->setCompleted(listed[0], false));
        QVERIFY(!gone);
        QCOMPARE(gone.error().description, "The reminder is gone.");
    }

    // Another program's change reaches the change callback.
    void changeNotes() {
        EdsCalendarSource other;
        QCOMPARE(await(other.requestAccess()), CalendarAccess::fullAccess);
        const int changesBefore = m_changes;
        EventDraft draft{"Elsewhere",
                         at("2030-02-18T12:00:00Z"),
                         at("2030-02-18T13:00:00Z"),
                         false,
                         RepeatRule::never,
                         personal,
                         {},
                         std::nullopt};
        QVERIFY(await(other.saveEvent(draft, std::nullopt, EditSpan::thisEvent)).has_value());
        QTRY_VERIFY_WITH_TIMEOUT(m_changes > changesBefore, 30000);
        QCOMPARE(titled(events(), "Elsewhere").size(), 1);
    }

    void cleanupTestCase() { m_source.reset(); }
};

BRINDLET_TEST(TestEdsCalendarSource)
#include "tst_EdsCalendarSource.moc"
