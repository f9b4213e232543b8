#include "TestRegistry.h"

#include "SecondClient.h"
#include "core/Calendar/EventEditing.h"
#include "e2e/CalendarService.h"
#include "platform/CalendarStore/EdsCalendarSource.h"
#include "platform/CalendarStore/EdsStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

using namespace brindlet;

namespace {

// Evolution Data Server is D-Bus activated on this test's private bus (dbus-run-session); its
// registry and factory get private XDG folders through the bus's activation environment.
QString startPrivateStore(const QString& root) {
    // An empty return value means success, anything else is the reason for failing. The folders
    // and source files must be in place, and the bus told of them, before the first call that
    // starts the registry, since a running service keeps the environment it was started with.
    const QStringList names{"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    QMap<QString, QString> environment;
    for (const QString& name : names) {
        // The middle part of the name gives the folder: XDG_DATA_HOME becomes root/data. Later
        // tests rely on this when they read root/data/evolution/calendar/system/calendar.ics.
        const QString path = root + "/" + name.section('_', 1, 1).toLower();
        QDir().mkpath(path);
        // Set twice on purpose: here for this process and its children, and in the map for
        // services the bus starts, which inherit the bus's environment and not ours.
        qputenv(name.toUtf8(), path.toUtf8());
        environment.insert(name, path);
    }
    // Keeps GSettings in memory, so the services neither read the user's own settings nor change
    // them.
    environment.insert("GSETTINGS_BACKEND", "memory");
    qputenv("GSETTINGS_BACKEND", "memory");
    // A second local calendar, for moving events between calendars.
    QDir().mkpath(root + "/config/evolution/sources");
    // The file's base name becomes the source's UID, so work.source is the calendar that the tests
    // address as "work". The same holds for travel.source below.
    QFile work(root + "/config/evolution/sources/work.source");
    if (!work.open(QIODevice::WriteOnly))
        return "cannot write the calendar source";
    work.write("[Data Source]\nDisplayName=Work\nEnabled=true\nParent=local-stub\n\n"
               "[Calendar]\nBackendName=local\nColor=#3366cc\nSelected=true\n");
    work.close();
    // A third, for zones named by another store's path (see zoneCalendar()).
    QFile travel(root + "/config/evolution/sources/travel.source");
    if (!travel.open(QIODevice::WriteOnly))
        return "cannot write the calendar source";
    travel.write("[Data Source]\nDisplayName=Travel\nEnabled=true\nParent=local-stub\n\n"
                 "[Calendar]\nBackendName=local\nSelected=true\n");
    travel.close();
    // The user's mail identity, with an alias.
    QFile identity(root + "/config/evolution/sources/identity.source");
    if (!identity.open(QIODevice::WriteOnly))
        return "cannot write the identity source";
    // ownMeetings() depends on both addresses: a meeting organized under either one must count as
    // the user's own. The identity belongs to no calendar, which is the case that test is after.
    identity.write("[Data Source]\nDisplayName=Me\nEnabled=true\n\n"
                   "[Mail Identity]\nAddress=me@example.com\nAliases=Me Too <me.too@example.com>\nName=Me\n");
    identity.close();
    if (!QDBusConnection::sessionBus().isConnected())
        return "no session bus: the test runs under dbus-run-session";
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "UpdateActivationEnvironment");
    // Without the registration QtDBus cannot marshal the map. It goes out as a dictionary of
    // strings to strings, which is the argument UpdateActivationEnvironment takes.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    call << QVariant::fromValue(environment);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return "the bus refused the activation environment: " + reply.errorMessage();
    return {};
}

// Waits with a running event loop, as the store's answers are delivered through it; a plain
// result() would block the thread they arrive on. After a minute it gives a default value, so a
// list that comes back empty can mean a timeout as well as no events, and the warning tells the
// two apart.
template <typename T> T await(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        qWarning() << "the store did not answer within a minute";
    return future.isFinished() ? future.result() : T{};
}

// Holds the first thread that a process started without a name of its own stopped while it lives:
// in the calendar factory, the one in which its registry reads the registry's news (GLib names its
// own threads, and those the factory starts for its work come later).
struct StoppedThread {
    explicit StoppedThread(uint pid) {
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // When the thread started, in clock ticks since the boot: the 22nd field of its stat, counted
        // after the name's closing parenthesis (a name may hold spaces).
        const auto started = [&](const QString& task) {
            const QByteArray stat = read(task + "/stat");
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            return fields.size() > 19 ? fields[19].toULongLong() : 0ULL;
        };
        const QString process = "/proc/" + QString::number(pid);
        const QByteArray name = read(process + "/comm");
        QList<std::pair<qulonglong, pid_t>> unnamed; // started, thread
        for (const QString& task : QDir(process + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (task.toInt() != pid_t(pid) && read(process + "/task/" + task + "/comm") == name)
                unnamed.append({started(process + "/task/" + task), task.toInt()});
        if (pid == 0 || unnamed.isEmpty()) {
            problem = QString("no thread of %1 to stop").arg(pid);
            return;
        }
        // The first started, not the lowest number: numbers start again from the bottom once the
        // system has given out its highest, which a machine running many processes reaches often.
        const pid_t first = std::min_element(unnamed.cbegin(), unnamed.cend())->second;
        int status = 0;
        if (::ptrace(PTRACE_SEIZE, first, nullptr, nullptr) != 0 ||
            ::ptrace(PTRACE_INTERRUPT, first, nullptr, nullptr) != 0 ||
            ::waitpid(first, &status, __WALL) != first) {
            problem =
                QString("thread %1 of %2 cannot be stopped: %3").arg(first).arg(pid).arg(strerror(errno));
            return;
        }
        tid = first;
    }
    ~StoppedThread() {
        if (tid)
            ::ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
    }
    StoppedThread(const StoppedThread&) = delete;
    StoppedThread& operator=(const StoppedThread&) = delete;

    pid_t tid = 0;
    QString problem;
};

QDateTime at(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODate);
}

QList<CalendarEvent> titled(const QList<CalendarEvent>& events, const QString& title) {
    QList<CalendarEvent> out;
    for (const CalendarEvent& e : events) {
        if (e.title == title)
            out.append(e);
    }
    // Tests pick occurrences by index, so [1] has to be the second in time whatever order the
    // source lists them in.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

const QString personal = "system-calendar";

// The calendar a fixture goes to. Once zones of their own names (a store's path, a made-up name)
// have been through a calendar, the calendar factory may answer Windows-named zones with one of
// them, in its own expansion too; such fixtures get a calendar of their own, so that the store's
// expansion stays a sound reference for the others.
QString zoneCalendar(const QString& fixture) {
    return fixture.contains("/mozilla.org/") || fixture.contains("TZID:Customized") ? "travel" : personal;
}

// Items as other programs write them, each in a VCALENDAR of its own.
QString calendarOf(const QString& body) {
    // The body must be whole lines, each with its newline, or END:VCALENDAR would run into the
    // last property. Bare newlines are enough here, as SecondClient::import() turns them into
    // CRLF.
    return "BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\nVERSION:2.0\nMETHOD:PUBLISH\n" + body +
           "END:VCALENDAR\n";
}

// Outlook names the zone after Windows and defines it in the file.
const char* easternZone = "BEGIN:VTIMEZONE\nTZID:Eastern Standard Time\n"
                          "BEGIN:STANDARD\nDTSTART:16011104T020000\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\n"
                          "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
                          "BEGIN:DAYLIGHT\nDTSTART:16010311T020000\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\n"
                          "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\nEND:VTIMEZONE\n";
// Thunderbird prefixes the Olson name with its own path.
const char* mozillaZone = "BEGIN:VTIMEZONE\nTZID:/mozilla.org/20050126_1/Europe/London\n"
                          "BEGIN:STANDARD\nDTSTART:19701025T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\n"
                          "TZOFFSETFROM:+0100\nTZOFFSETTO:+0000\nEND:STANDARD\n"
                          "BEGIN:DAYLIGHT\nDTSTART:19700329T010000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\n"
                          "TZOFFSETFROM:+0000\nTZOFFSETTO:+0100\nEND:DAYLIGHT\nEND:VTIMEZONE\n";
// A zone of its own making, like no real one: summer time from the second Sunday of March.
const char* customZone = "BEGIN:VTIMEZONE\nTZID:Customized Time Zone\n"
                         "BEGIN:STANDARD\nDTSTART:16011028T030000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\n"
                         "TZOFFSETFROM:+0630\nTZOFFSETTO:+0530\nEND:STANDARD\n"
                         "BEGIN:DAYLIGHT\nDTSTART:16010311T020000\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\n"
                         "TZOFFSETFROM:+0530\nTZOFFSETTO:+0630\nEND:DAYLIGHT\nEND:VTIMEZONE\n";
// What every fixture's event carries besides its times, which every save must keep.
const char* extras = "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.com\n"
                     "X-MICROSOFT-CDO-BUSYSTATUS:BUSY\n"
                     "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Reminder\nTRIGGER:-PT15M\nEND:VALARM\n";

// The title is the UID, which lets a test find the event by title in the app and by UID in the
// store. The body goes in before the extras, because those end in a VALARM and a property after it
// would be easy to misread. It must end in a newline.
QString veventOf(const QString& uid, const QString& body) {
    return "BEGIN:VEVENT\nUID:" + uid + "\nSUMMARY:" + uid + "\nDTSTAMP:20300101T000000Z\n" + body + extras +
           "END:VEVENT\n";
}

// The property lines of that name in stored components, unfolded.
QStringList linesOf(const QStringList& components, const QString& name) {
    QStringList out;
    for (QString c : components) {
        // Long lines are folded as CRLF and a space, so folds are joined before the other line
        // ends are simplified. The other way round, a fold would become "\n " and a long ATTENDEE
        // line would be cut short.
        c.replace("\r\n ", "").replace("\r\n", "\n");
        for (const QString& line : c.split('\n')) {
            // The character after the name has to be a colon or a semicolon, so that both
            // "DTSTART:" and "DTSTART;TZID=" match while a longer name with the same beginning
            // does not.
            if (line.startsWith(name + ":") || line.startsWith(name + ";"))
                out.append(line);
        }
    }
    return out;
}

// The dates, rules and titles of a UID's components, as the store reads them or as the calendar's
// file holds them, in one order.
QStringList datesAndRules(const QStringList& components) {
    QStringList out;
    for (const char* name : {"SUMMARY", "DTSTART", "DTEND", "RRULE", "RDATE", "EXDATE", "RECURRENCE-ID"})
        out += linesOf(components, name);
    // The store and its file may list components and properties in different orders. Sorting the
    // lines makes two lists equal when they hold the same lines, duplicates counted.
    out.sort();
    return out;
}

// The components of a UID in a calendar's file, as the store last saved it.
QStringList saved(const QString& file, const QString& uid) {
    // A file that is not there yet gives an empty list, so callers poll until the store has saved.
    // Nothing here asks the store to save.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString all = QString::fromUtf8(f.readAll());
    all.replace("\r\n ", "").replace("\r\n", "\n");
    QStringList out;
    // Splitting leaves the calendar's header, with its VTIMEZONEs, as the first piece, which
    // mid(1) drops. Each other piece is then cut at its own END:VEVENT.
    for (const QString& part : all.split("BEGIN:VEVENT\n").mid(1)) {
        const QString component = part.section("END:VEVENT\n", 0, 0);
        // The added newline lets the UID match when it is the component's first line, and the one
        // after it keeps "gone" from matching "gone2".
        if (("\n" + component).contains("\nUID:" + uid + "\n"))
            out.append(component);
    }
    return out;
}

// Occurrences as "start/end" in UTC, the form both readers are compared in.
QStringList spans(const QList<test::SecondClient::Instance>& instances) {
    // Writing both ends in UTC takes the zone out of the comparison: 10:00 in Berlin in January
    // and 09:00Z are the same string here.
    QStringList out;
    for (const auto& i : instances)
        out.append(QDateTime::fromSecsSinceEpoch(i.start, Qt::UTC).toString(Qt::ISODate) + "/" +
                   QDateTime::fromSecsSinceEpoch(i.end, Qt::UTC).toString(Qt::ISODate));
    return out;
}

QStringList spans(const QList<CalendarEvent>& events, const QString& uid) {
    QList<test::SecondClient::Instance> instances;
    for (const CalendarEvent& e : events) {
        // An event ID is the calendar's id, a slash and the UID, so "system-calendar/windows"
        // gives "windows". Taking all that follows the first slash keeps a UID that has slashes of
        // its own whole. The title is not compared, so a moved occurrence under another title
        // still counts.
        if (e.eventID.section('/', 1) == uid)
            instances.append({e.title, e.start.toSecsSinceEpoch(), e.end.toSecsSinceEpoch(), {}});
    }
    std::sort(instances.begin(), instances.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    return spans(instances);
}

// Occurrences of the titles as "title start/end", in order of time.
QStringList titledSpans(QList<test::SecondClient::Instance> instances, const QStringList& titles) {
    // Start first, then title, so that lists joined from two calendars come out in one order even
    // when two occurrences begin at the same second. The list is taken by value and sorted in
    // place, leaving the caller's untouched.
    std::sort(instances.begin(), instances.end(), [](const auto& a, const auto& b) {
        return a.start != b.start ? a.start < b.start : a.summary < b.summary;
    });
    QStringList out;
    for (const auto& i : instances) {
        if (titles.contains(i.summary))
            out.append(i.summary + " " + spans({i}).value(0));
    }
    return out;
}

QStringList titledSpans(const QList<CalendarEvent>& events, const QStringList& titles) {
    QList<test::SecondClient::Instance> instances;
    for (const CalendarEvent& e : events)
        instances.append({e.title, e.start.toSecsSinceEpoch(), e.end.toSecsSinceEpoch(), {}});
    return titledSpans(instances, titles);
}

// The machine's zone for the sources made while it lives.
class MachineZone {
public:
    // Remembers whether TZ was set at all, as an unset and an empty variable look the same to
    // qgetenv() but not to the C library. Declare it before the source under test: locals are
    // destroyed in reverse, so the source is gone before the old zone returns.
    explicit MachineZone(const QByteArray& zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
    }
    ~MachineZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
    }

private:
    QByteArray m_old;
    bool m_had;
};
// The id of the built-in task list, which reminders() writes to and calendars() expects as the
// default list.
const QString tasks = "system-task-list";

// A store whose program ends once `count` writes reached the calendar: no later write leaves it.
// `calls` counts the writes asked for, those that never left too.
class EndingAfterWrites : public EdsStore {
public:
    // Reads are not overridden, so they go on working after the limit. A write that is held back
    // never runs its `done`, just as a killed program never hears an answer; a test must therefore
    // not await a save that goes past the limit.
    explicit EndingAfterWrites(int count = 1) : m_count(count) {}
    int calls = 0;

    void receive(const QString& book, const QStringList& components, Done done) override {
        // The count is compared before it rises. With a limit of 1 the first call sees 0 and goes
        // through, the second sees 1 and is dropped, and `calls` ends at 2. So `calls` above the
        // limit tells that a write was dropped.
        if (calls++ < m_count)
            EdsStore::receive(book, components, std::move(done));
    }
    void create(const QString& book, const QString& component,
                std::function<void(std::expected<QString, QString>)> done) override {
        if (calls++ < m_count)
            EdsStore::create(book, component, std::move(done));
    }
    void modify(const QString& book, const QString& component, Reach reach, Done done) override {
        if (calls++ < m_count)
            EdsStore::modify(book, component, reach, std::move(done));
    }
    void rewrite(const QString& book, const QStringList& components, Done done) override {
        if (calls++ < m_count)
            EdsStore::rewrite(book, components, std::move(done));
    }
    void remove(const QString& book, const QString& uid, const QString& recurrenceId, Reach reach,
                Done done) override {
        if (calls++ < m_count)
            EdsStore::remove(book, uid, recurrenceId, reach, std::move(done));
    }

private:
    int m_count;
};

} // namespace

// The members are shared by all slots: one source opened in initTestCase(), the number of its
// change notes, and the default range to read.
class TestEdsCalendarSource : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<EdsCalendarSource> m_source;
    int m_changes = 0;
    // Two months, end excluded. A weekly series from Monday 7 January has eight occurrences in it:
    // 7, 14, 21 and 28 January and 4, 11, 18 and 25 February.
    QDateTime m_from = at("2030-01-01T00:00:00Z");
    QDateTime m_to = at("2030-03-01T00:00:00Z");

    // Reads afresh on every call and covers all calendars, so a copy left behind in another
    // calendar shows up as one event too many.
    QList<CalendarEvent> events() { return await(m_source->events(m_from, m_to)); }

private slots:
    // A failure here makes Qt Test skip the other slots, so they can count on a source with full
    // access. The private store is set up before the source is made, as the source may be what
    // starts the services.
    void initTestCase() {
        QVERIFY(m_root.isValid());
        const QString problem = startPrivateStore(m_root.path());
        if (!problem.isEmpty())
            QFAIL(qPrintable("Evolution Data Server cannot start: " + problem));
        m_source = std::make_unique<EdsCalendarSource>();
        m_source->setOnChange([this] { ++m_changes; });
        // Before access is asked for, the source has to say that nothing is decided yet, and not
        // that access is denied.
        QCOMPARE(m_source->access(), CalendarAccess::notDetermined);
        const CalendarAccess access = await(m_source->requestAccess());
        if (access != CalendarAccess::fullAccess)
            QFAIL("Evolution Data Server cannot start: its registry did not answer on the session bus");
    }

    void calendars() {
        const QList<CalendarInfo> calendars = await(m_source->calendars());
        // Gives an iterator, which may be the end: each calendar is checked to be there before its
        // fields are read.
        const auto find = [&](const QString& id) {
            return std::find_if(calendars.cbegin(), calendars.cend(),
                                [&](const auto& c) { return c.id == id; });
        };
        QVERIFY(find(personal) != calendars.cend());
        QVERIFY(find(personal)->allowsChanges);
        QVERIFY(find("work") != calendars.cend());
        QCOMPARE(find("work")->title, "Work");
        // The source file says #3366cc; each pair of hex digits becomes a fraction of 255, so 0x33
        // is 51 / 255 = 0.2.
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
        // The note arrives through the event loop, possibly after the save has answered, so it is
        // waited for. The count was taken before the save, since taking it afterwards could miss a
        // note that came early.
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
        // Split at 28 January: 7 and 21 January stay "Weekly", and 28 January and the four Mondays
        // of February become "Later". The one moved on its own lies before the split and belongs
        // to neither count.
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
        // The event as read goes with the save, which is how the source knows the calendar it
        // leaves. If it were missing, value(0) would give an empty event and the checks after it
        // would fail.
        const CalendarEvent lunch = titled(events(), "Lunch").value(0);
        draft.calendarID = "work";
        QVERIFY(await(m_source->saveEvent(draft, lunch, EditSpan::thisEvent)).has_value());
        const QList<CalendarEvent> after = titled(events(), "Lunch");
        // Two would mean that the copy in the old calendar was not taken away, none that it was
        // taken without the new one being written.
        QCOMPARE(after.size(), 1);
        QCOMPARE(after[0].calendarID, "work");
        QVERIFY(await(m_source->deleteEvent(after[0], EditSpan::thisEvent)).has_value());
    }

    // Refusals are reported and change nothing.
    void refusals() {
        // One draft serves all the cases: its calendar and title are changed from step to step, so
        // each step has to set those it depends on.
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
        // First a new event, then a move of an existing one. The move is the harder case: the
        // target's refusal must come before the event is taken from its old calendar, which the
        // count of one and the calendar's id below confirm.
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
        // A second source stands in for the other program. `refused` was read before it deletes
        // the event, so the first source is handed an event that the store no longer has.
        EdsCalendarSource other;
        QCOMPARE(await(other.requestAccess()), CalendarAccess::fullAccess);
        QVERIFY(await(other.deleteEvent(refused, EditSpan::thisEvent)).has_value());
        draft.title = "Changed";
        result = await(m_source->saveEvent(draft, refused, EditSpan::thisEvent));
        QVERIFY(!result);
        QCOMPARE(result.error().description, "The event is gone.");
        // Neither title may be there: a save that brought the deleted event back would show as
        // "Changed".
        QVERIFY(titled(events(), "Changed").isEmpty());
        QVERIFY(titled(events(), "Refused").isEmpty());
    }

    void reminders() {
        // Completed reminders are listed by their completion date, which is today.
        const QDateTime today = QDateTime::currentDateTimeUtc();
        // Due in three days at 10:00Z, which lies well inside the ten days that read() asks for.
        // The same range also has to hold the reminder once it is completed, so it begins at the
        // present moment.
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
        // Uses the reminder as read before it was deleted, so the source has to notice that the
        // stored task is missing and must not write it again.
        const CalendarResult gone = await(m_source->setCompleted(listed[0], false));
        QVERIFY(!gone);
        QCOMPARE(gone.error().description, "The reminder is gone.");
    }

    // Another program's change reaches the change callback.
    void changeNotes() {
        // A source of its own makes the change, so m_changes, which only the shared source's
        // callback raises, can grow only if the note travelled through the store. The count is
        // taken just before the write.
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

    // Items other programs wrote, in zones they name their own way, read as the store expands them.
    void readingAgreesWithTheStore_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("zone");
        // Ten o'clock in the fixture's zone is 15:00Z on 4 March and 14:00Z from 11 March on,
        // because its summer time begins on 10 March. The occurrence of 18 March is moved to 14:00
        // there, which is 18:00Z. A reader that ignores the zone or the change of clocks gets at
        // least one of the six wrong.
        const QString windows = QString(easternZone) +
                                veventOf("windows", "DTSTART;TZID=Eastern Standard Time:20300304T100000\n"
                                                    "DTEND;TZID=Eastern Standard Time:20300304T110000\n"
                                                    "RRULE:FREQ=WEEKLY;COUNT=6\n") +
                                "BEGIN:VEVENT\nUID:windows\nSUMMARY:windows\nDTSTAMP:20300101T000000Z\n"
                                "RECURRENCE-ID;TZID=Eastern Standard Time:20300318T100000\n"
                                "DTSTART;TZID=Eastern Standard Time:20300318T140000\n"
                                "DTEND;TZID=Eastern Standard Time:20300318T150000\nEND:VEVENT\n";
        // The four weeks span the change of 31 March: 18 and 25 March are at 10:00Z, 1 and 8 April
        // at 09:00Z.
        const QString mozilla =
            QString(mozillaZone) +
            veventOf("mozilla", "DTSTART;TZID=/mozilla.org/20050126_1/Europe/London:20300318T100000\n"
                                "DTEND;TZID=/mozilla.org/20050126_1/Europe/London:20300318T103000\n"
                                "RRULE:FREQ=WEEKLY;COUNT=4\n");
        // Ten days across the zone's own change on 10 March: the first five, 5 to 9 March, begin
        // at 03:30Z with an offset of 5:30, the other five at 02:30Z with 6:30. No system zone
        // gives these times, so the definition in the file has to be used.
        const QString custom =
            QString(customZone) + veventOf("custom", "DTSTART;TZID=Customized Time Zone:20300305T090000\n"
                                                     "DTEND;TZID=Customized Time Zone:20300305T100000\n"
                                                     "RRULE:FREQ=DAILY;COUNT=10\n");
        // No zone at all, so the machine's decides. In Berlin 25 to 30 March begin at 09:00Z and
        // 31 March to 3 April at 08:00Z; in Tokyo all ten begin at 01:00Z.
        const QString floating = veventOf(
            "floating", "DTSTART:20300325T100000\nDTEND:20300325T110000\nRRULE:FREQ=DAILY;COUNT=10\n");
        // Only the floating fixture may differ between the two machine zones. The others run in
        // both to show that the machine's zone does not leak into times that name their own.
        for (const QByteArray zone : {"Europe/Berlin", "Asia/Tokyo"}) {
            QTest::addRow("Windows zone, %s", zone.constData()) << calendarOf(windows) << zone;
            QTest::addRow("Mozilla zone, %s", zone.constData()) << calendarOf(mozilla) << zone;
            QTest::addRow("own zone, %s", zone.constData()) << calendarOf(custom) << zone;
            QTest::addRow("floating, %s", zone.constData()) << calendarOf(floating) << zone;
        }
    }

    void readingAgreesWithTheStore() {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, zone);
        // Takes the text after the first "UID:" up to the line's end. The Windows fixture has two
        // components with that UID, and section(1, 1) stops before the second.
        const QString uid = fixture.section("\nUID:", 1, 1).section('\n', 0, 0);
        // Set before the source is made, as the source takes the machine's zone, and handed to the
        // other client too, so that both read floating times alike.
        const MachineZone machine(zone);
        test::SecondClient other(zoneCalendar(fixture));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        QVERIFY2(other.import(fixture), qPrintable(other.error()));
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const QDateTime from = at("2030-03-01T00:00:00Z");
        const QDateTime to = at("2030-05-01T00:00:00Z");
        const QStringList theirs = spans(other.instances(uid, from, to, zone));
        // Without this check two empty lists would agree and the test would prove nothing.
        QVERIFY(!theirs.isEmpty());
        QCOMPARE(spans(await(source.events(from, to)), uid), theirs);
        QVERIFY2(other.remove(uid), qPrintable(other.error()));
    }

    // Saves of drafts made from the event as read: a time the draft keeps stays as written, a
    // changed one is written in the event's own zone, and the store reads what the app shows.
    void savesKeepTheEventsZone_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qint64>("shift"); // seconds the edit moves the event; 0 renames it
        const QString windows =
            QString(easternZone) + veventOf("windows", "DTSTART;TZID=Eastern Standard Time:20300304T100000\n"
                                                       "DTEND;TZID=Eastern Standard Time:20300304T110000\n");
        // Has a DURATION in place of a DTEND. A renamed event must keep it that way, and the row
        // moved by a day checks that the length is still half an hour.
        const QString mozilla =
            QString(mozillaZone) +
            veventOf("mozilla", "DTSTART;TZID=/mozilla.org/20050126_1/Europe/London:20300318T100000\n"
                                "DURATION:PT30M\n");
        const QString floating = veventOf("floating", "DTSTART:20300325T100000\nDTEND:20300325T110000\n");
        QTest::newRow("Windows zone, renamed") << calendarOf(windows) << qint64(0);
        QTest::newRow("Windows zone, an hour later") << calendarOf(windows) << qint64(3600);
        QTest::newRow("Mozilla zone, renamed") << calendarOf(mozilla) << qint64(0);
        QTest::newRow("Mozilla zone, a day later") << calendarOf(mozilla) << qint64(86400);
        QTest::newRow("floating, renamed") << calendarOf(floating) << qint64(0);
    }

    void savesKeepTheEventsZone() {
        QFETCH(QString, fixture);
        QFETCH(qint64, shift);
        const QString uid = fixture.section("\nUID:", 1, 1).section('\n', 0, 0);
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other(zoneCalendar(fixture));
        QVERIFY2(other.import(fixture), qPrintable(other.error()));
        // The lines as the store holds them after the import, not as the fixture spells them, are
        // what a save has to preserve.
        const QStringList before = other.raw(uid);
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const QDateTime from = at("2030-03-01T00:00:00Z");
        const QDateTime to = at("2030-05-01T00:00:00Z");
        QList<CalendarEvent> read = await(source.events(from, to));
        const auto event =
            std::find_if(read.cbegin(), read.cend(), [&](const auto& e) { return e.title == uid; });
        QVERIFY(event != read.cend());
        // The draft comes from the event as read, with its times unchanged, as it does when a user
        // opens the editor and alters only the title. With a shift of 0 the source has to
        // recognize the times as the old ones.
        EventDraft draft = EventEditing::draftOf(*event);
        draft.title = "Renamed";
        draft.start = draft.start.addSecs(shift);
        draft.end = draft.end.addSecs(shift);
        QVERIFY(await(source.saveEvent(draft, *event, EditSpan::thisEvent)).has_value());

        const QStringList after = other.raw(uid);
        QCOMPARE(linesOf(after, "SUMMARY"), QStringList{"SUMMARY:Renamed"});
        // For a rename whole lines are compared, zone name and value alike. DTEND and DURATION are
        // both checked, so turning one into the other fails: a line that was absent before must be
        // absent after.
        if (shift == 0) {
            QCOMPARE(linesOf(after, "DTSTART"), linesOf(before, "DTSTART"));
            QCOMPARE(linesOf(after, "DTEND"), linesOf(before, "DTEND"));
            QCOMPARE(linesOf(after, "DURATION"), linesOf(before, "DURATION"));
        } else {
            // Keeps what stands before the first colon, such as "DTSTART;TZID=Eastern Standard
            // Time", so the time may change but not the zone it is written in.
            const QString zone = linesOf(before, "DTSTART").value(0).section(':', 0, 0);
            QCOMPARE(linesOf(after, "DTSTART").value(0).section(':', 0, 0), zone);
        }
        for (const char* kept : {"ATTENDEE", "X-MICROSOFT-CDO-BUSYSTATUS", "TRIGGER"})
            QCOMPARE(linesOf(after, kept), linesOf(before, kept));
        const QStringList theirs = spans(other.instances(uid, from, to, "Europe/Berlin"));
        // The store itself must find one occurrence at the times the draft asked for. The Windows
        // fixture moved by an hour goes from 15:00Z to 16:00Z and ends at 17:00Z. The source is
        // then compared with the store, which catches a write and a read that are wrong in the
        // same way.
        QCOMPARE(theirs.size(), 1);
        QCOMPARE(theirs[0], QDateTime(draft.start).toUTC().toString(Qt::ISODate) + "/" +
                                QDateTime(draft.end).toUTC().toString(Qt::ISODate));
        QCOMPARE(spans(await(source.events(from, to)), uid), theirs);
        QVERIFY2(other.remove(uid), qPrintable(other.error()));
    }

    // Series edits made from an occurrence as read: each occurrence stays once, where the edit
    // puts it, in the store and in the app; the series' end, extra and excluded dates and moved
    // occurrences stay with the part they belong to.
    void seriesEditsKeepTheRest_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("from");      // the edited occurrence, counted from 0
        QTest::addColumn<qint64>("shift");  // seconds the edit moves it
        QTest::addColumn<QString>("moved"); // the start of the moved occurrence, which keeps its time
        QTest::addColumn<QString>("to");    // the calendar the edit puts the part in
        // Monday 7 January, 10:00 in Berlin, which is 09:00Z throughout these winter rows. With
        // eight weekly occurrences, index 3 is 28 January: three stay and five are renamed.
        const QString berlinDay =
            "DTSTART;TZID=Europe/Berlin:20300107T100000\nDTEND;TZID=Europe/Berlin:20300107T110000\n";
        QTest::newRow("counted, from the fourth")
            << calendarOf(veventOf("counted", berlinDay + "RRULE:FREQ=WEEKLY;COUNT=8\n")) << 3 << qint64(0)
            << QString() << personal;
        // One extra and one excluded date on each side of the split. The occurrences are 7, 9, 21
        // and 28 January and 4, 13, 18 and 25 February, so index 3 is 28 January. Giving all dates
        // to both parts, or to one, would make an occurrence appear twice, vanish or come back.
        QTest::newRow("extra and excluded dates, from the fourth")
            << calendarOf(veventOf("dates", berlinDay + "RRULE:FREQ=WEEKLY;UNTIL=20300226T000000Z\n"
                                                        "RDATE;TZID=Europe/Berlin:20300109T100000\n"
                                                        "RDATE;TZID=Europe/Berlin:20300213T100000\n"
                                                        "EXDATE;TZID=Europe/Berlin:20300114T100000\n"
                                                        "EXDATE;TZID=Europe/Berlin:20300211T100000\n"))
            << 3 << qint64(0) << QString() << personal;
        const QString instance = "BEGIN:VEVENT\nUID:whole\nSUMMARY:whole\nDTSTAMP:20300101T000000Z\n"
                                 "RECURRENCE-ID;TZID=Europe/Berlin:20300123T100000\n"
                                 "DTSTART;TZID=Europe/Berlin:20300123T150000\n"
                                 "DTEND;TZID=Europe/Berlin:20300123T160000\nEND:VEVENT\n";
        // Six Wednesdays from 9 January, with 30 January excluded and 23 January moved to 15:00 in
        // Berlin, or 14:00Z: five occurrences. An hour later for the whole series must shift the
        // excluded date along too, or 30 January would come back at 11:00.
        const QString whole = calendarOf(veventOf("whole", "DTSTART;TZID=Europe/Berlin:20300109T100000\n"
                                                           "DTEND;TZID=Europe/Berlin:20300109T110000\n"
                                                           "RRULE:FREQ=WEEKLY;COUNT=6\n"
                                                           "EXDATE;TZID=Europe/Berlin:20300130T100000\n") +
                                         instance);
        QTest::newRow("whole series an hour later")
            << whole << 0 << qint64(3600) << "2030-01-23T14:00:00Z" << personal;
        // Moved by another program from 14:00 to 16:00; it follows the edit from an earlier
        // occurrence, once, at its own time.
        const QString moving =
            calendarOf(veventOf("moving", "DTSTART;TZID=Europe/Berlin:20300107T140000\n"
                                          "DTEND;TZID=Europe/Berlin:20300107T150000\n"
                                          "RRULE:FREQ=WEEKLY;COUNT=8\n") +
                       "BEGIN:VEVENT\nUID:moving\nSUMMARY:moving\nDTSTAMP:20300101T000000Z\n"
                       "RECURRENCE-ID;TZID=Europe/Berlin:20300204T140000\n"
                       "DTSTART;TZID=Europe/Berlin:20300204T160000\n"
                       "DTEND;TZID=Europe/Berlin:20300204T170000\nEND:VEVENT\n");
        // The edit starts at 21 January and the occurrence of 4 February, moved to 15:00Z, lies in
        // the changed part. It has to go over to the new series. Left with the old one it would be
        // listed under the old title, and if its original time were not replaced, 4 February would
        // appear twice.
        QTest::newRow("moved occurrence, from the third")
            << moving << 2 << qint64(0) << "2030-02-04T15:00:00Z" << personal;
        QTest::newRow("moved occurrence, from the third an hour later")
            << moving << 2 << qint64(3600) << "2030-02-04T15:00:00Z" << personal;
        // Eight weeks from 7 January end before summer time, so each begins at 15:00Z. The rows
        // for another calendar check that the zone's definition goes along, as a TZID means
        // nothing in a calendar that lacks it.
        const QString eastern =
            QString(easternZone) + veventOf("eastern", "DTSTART;TZID=Eastern Standard Time:20300107T100000\n"
                                                       "DTEND;TZID=Eastern Standard Time:20300107T110000\n"
                                                       "RRULE:FREQ=WEEKLY;COUNT=8\n");
        QTest::newRow("Windows zone, from the fourth an hour later")
            << calendarOf(eastern) << 3 << qint64(3600) << QString() << personal;
        QTest::newRow("Windows zone, whole series to another calendar")
            << calendarOf(eastern) << 0 << qint64(0) << QString() << "work";
        QTest::newRow("Windows zone, from the fourth to another calendar")
            << calendarOf(eastern) << 3 << qint64(0) << QString() << "work";
        QTest::newRow("whole series to another calendar") << whole << 0 << qint64(0) << "2030-01-23T14:00:00Z"
                                                          << "work";
    }

    void seriesEditsKeepTheRest() {
        QFETCH(QString, fixture);
        QFETCH(int, from);
        QFETCH(qint64, shift);
        QFETCH(QString, moved);
        QFETCH(QString, to);
        const QString uid = fixture.section("\nUID:", 1, 1).section('\n', 0, 0);
        const QString renamedTitle = uid + " renamed";
        const QStringList titles{uid, renamedTitle};
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other(personal);
        QVERIFY2(other.import(fixture), qPrintable(other.error()));
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const QDateTime rangeFrom = at("2030-01-01T00:00:00Z");
        const QDateTime rangeTo = at("2030-06-01T00:00:00Z");
        const auto before = other.instances(uid, rangeFrom, rangeTo, "Europe/Berlin");
        // Both readers have to agree before the edit; otherwise a difference found afterwards
        // could not be put down to it.
        QCOMPARE(titledSpans(await(source.events(rangeFrom, rangeTo)), titles), titledSpans(before, titles));

        // Index `from` counts in order of time and includes moved occurrences at their new times,
        // as the rows above do.
        QList<CalendarEvent> read = titled(await(source.events(rangeFrom, rangeTo)), uid);
        QVERIFY(from < read.size());
        const CalendarEvent edited = read[from];
        EventDraft draft = EventEditing::draftOf(edited);
        draft.title = renamedTitle;
        draft.start = draft.start.addSecs(shift);
        draft.end = draft.end.addSecs(shift);
        draft.calendarID = to;
        // futureEvents from index 0 is how a whole series is changed, so the same call serves the
        // rows named after the whole series.
        QVERIFY(await(source.saveEvent(draft, edited, EditSpan::futureEvents)).has_value());

        // What the edit should leave: the occurrences from the edited one on renamed and moved
        // along, except the one moved on its own, which keeps its time.
        QList<test::SecondClient::Instance> expected;
        for (auto i : before) {
            // Worked out from the store's own expansion before the edit, by actual start. In the
            // row that moves the whole series by an hour, 9 January goes from 09:00Z to 10:00Z
            // while 23 January stays at 14:00Z; all five take the new title. An empty `moved`
            // equals no start, so then every changed occurrence shifts.
            if (i.start >= edited.start.toSecsSinceEpoch()) {
                i.summary = renamedTitle;
                if (QDateTime::fromSecsSinceEpoch(i.start, Qt::UTC).toString(Qt::ISODate) != moved) {
                    i.start += shift;
                    i.end += shift;
                }
            }
            expected.append(i);
        }
        // When the part stays in its calendar this is a second connection to the same one. Its
        // occurrences are then not added below, since each would be counted twice.
        test::SecondClient target(to);
        QVERIFY2(target.error().isEmpty(), qPrintable(target.error()));
        // All items are asked for, with no UID, because the changed part may be a series with a
        // UID of its own. The titles pick out what belongs to this test.
        auto after = other.instances({}, rangeFrom, rangeTo, "Europe/Berlin");
        if (to != personal)
            after += target.instances({}, rangeFrom, rangeTo, "Europe/Berlin");
        const QStringList theirs = titledSpans(after, titles);
        QCOMPARE(theirs, titledSpans(expected, titles));
        QCOMPARE(titledSpans(await(source.events(rangeFrom, rangeTo)), titles), theirs);

        // What stays of the item is saved as the store reads it, so it outlives the store's run.
        const QString file = m_root.path() + "/data/evolution/calendar/system/calendar.ics";
        // Polled, since the store writes its file some time after it has answered. When the whole
        // series has gone to another calendar, both sides are empty.
        QTRY_COMPARE_WITH_TIMEOUT(datesAndRules(saved(file, uid)), datesAndRules(other.raw(uid)), 30000);

        const QList<CalendarEvent> renamed = titled(await(source.events(rangeFrom, rangeTo)), renamedTitle);
        QVERIFY(!renamed.isEmpty());
        // The changed part's UID is taken from the app's event ID and looked up in the target,
        // where the attendee and the foreign property must have come along with the split or the
        // move.
        const QStringList raw = target.raw(renamed[0].eventID.section('/', 1));
        for (const char* kept : {"ATTENDEE", "X-MICROSOFT-CDO-BUSYSTATUS"})
            QVERIFY2(!linesOf(raw, kept).isEmpty(), kept);
        // Goes through occurrences, so one UID is removed several times; the later calls find
        // nothing, and their result is ignored. Each UID is removed from the calendar that its
        // event names.
        for (const CalendarEvent& e : titled(await(source.events(rangeFrom, rangeTo)), uid) + renamed)
            (e.calendarID == personal ? other : target).remove(e.eventID.section('/', 1));
    }

    // Deleting one occurrence, or all from one on, leaves the others as they were, in the store, in
    // the app and in the calendar's file, moved or not.
    void deletingOccurrencesKeepsTheRest_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("future"); // the occurrences after it go too
        QTest::newRow("counted, from the fourth")
            << calendarOf(veventOf("gone", "DTSTART;TZID=Europe/Berlin:20300107T100000\n"
                                           "DTEND;TZID=Europe/Berlin:20300107T110000\n"
                                           "RRULE:FREQ=WEEKLY;COUNT=8\n"))
            << 3 << true;
        // arg() replaces all three places of %1 with the same day, so each text is an occurrence
        // moved from 14:00 to 16:00 of that day.
        const QString instance = "BEGIN:VEVENT\nUID:gone\nSUMMARY:gone\nDTSTAMP:20300101T000000Z\n"
                                 "RECURRENCE-ID;TZID=Europe/Berlin:%1T140000\n"
                                 "DTSTART;TZID=Europe/Berlin:%1T160000\n"
                                 "DTEND;TZID=Europe/Berlin:%1T170000\nEND:VEVENT\n";
        // The rule has no end, so deleting from one occurrence on has to give it one. Index 2 is
        // 21 January: 7 January and the moved 14 January stay, and the moved 4 February has to go
        // although it is a component of its own.
        const QString moved = calendarOf(veventOf("gone", "DTSTART;TZID=Europe/Berlin:20300107T140000\n"
                                                          "DTEND;TZID=Europe/Berlin:20300107T150000\n"
                                                          "RRULE:FREQ=WEEKLY\n") +
                                         instance.arg("20300114") + instance.arg("20300204"));
        QTest::newRow("moved occurrences before and after, from the third") << moved << 2 << true;
        // Index 1 is 14 January at its moved time. Removing only its component would let the
        // series show that day at 14:00 again, so the day has to be excluded as well.
        QTest::newRow("a moved occurrence alone") << moved << 1 << false;
    }

    void deletingOccurrencesKeepsTheRest() {
        QFETCH(QString, fixture);
        QFETCH(int, from);
        QFETCH(bool, future);
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other(personal);
        QVERIFY2(other.import(fixture), qPrintable(other.error()));
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const QDateTime rangeFrom = at("2030-01-01T00:00:00Z");
        const QDateTime rangeTo = at("2030-06-01T00:00:00Z");
        const QList<CalendarEvent> read = titled(await(source.events(rangeFrom, rangeTo)), "gone");
        QVERIFY(from < read.size());
        const EditSpan span = future ? EditSpan::futureEvents : EditSpan::thisEvent;
        QVERIFY(await(source.deleteEvent(read[from], span)).has_value());

        // What should be left is taken from the list read before the delete: what comes before the
        // chosen one, and for a single delete also what follows it.
        QList<CalendarEvent> left = read.mid(0, from);
        if (!future)
            left += read.mid(from + 1);
        const QStringList theirs = spans(other.instances("gone", rangeFrom, rangeTo, "Europe/Berlin"));
        QCOMPARE(theirs, spans(left, "gone"));
        QCOMPARE(spans(await(source.events(rangeFrom, rangeTo)), "gone"), theirs);
        // The file is checked too, since a store that answers rightly from memory but saves
        // something else would bring the deleted occurrences back after its next start.
        const QString file = m_root.path() + "/data/evolution/calendar/system/calendar.ics";
        QTRY_COMPARE_WITH_TIMEOUT(datesAndRules(saved(file, "gone")), datesAndRules(other.raw("gone")),
                                  30000);
        QVERIFY2(other.remove("gone"), qPrintable(other.error()));
    }

    // A moved occurrence moved on to another calendar is there once and no longer in its series.
    void aMovedOccurrenceToAnotherCalendar() {
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other(personal);
        test::SecondClient work("work");
        QVERIFY2(
            other.import(calendarOf(
                veventOf("away", "DTSTART;TZID=Europe/Berlin:20300107T140000\n"
                                 "DTEND;TZID=Europe/Berlin:20300107T150000\nRRULE:FREQ=WEEKLY;COUNT=4\n") +
                "BEGIN:VEVENT\nUID:away\nSUMMARY:away\nDTSTAMP:20300101T000000Z\n"
                "RECURRENCE-ID;TZID=Europe/Berlin:20300114T140000\n"
                "DTSTART;TZID=Europe/Berlin:20300114T160000\n"
                "DTEND;TZID=Europe/Berlin:20300114T170000\nEND:VEVENT\n")),
            qPrintable(other.error()));
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const QList<CalendarEvent> read = titled(events(), "away");
        // Four Mondays, 7 to 28 January. Index 1 is 14 January, read at its moved time of 16:00 in
        // Berlin, which is 15:00Z.
        QCOMPARE(read.size(), 4);
        EventDraft draft = EventEditing::draftOf(read[1]);
        draft.calendarID = "work";
        QVERIFY(await(source.saveEvent(draft, read[1], EditSpan::thisEvent)).has_value());

        // The old calendar keeps the other three. Had only the moved component been taken out, 14
        // January would be back there at 14:00 and the list would have four.
        QCOMPARE(spans(other.instances("away", m_from, m_to, "Europe/Berlin")),
                 spans(QList<CalendarEvent>{read[0], read[2], read[3]}, "away"));
        // Asked for without a UID, as the event may have a new one in its new calendar. The UIDs
        // found here also serve for clearing up at the end.
        const auto moved = work.instances({}, m_from, m_to, "Europe/Berlin");
        QCOMPARE(titledSpans(moved, {"away"}), titledSpans(QList<CalendarEvent>{read[1]}, {"away"}));
        // The app's list must equal both calendars joined, which rules out an occurrence that the
        // app shows twice or hides although each calendar is right by itself.
        QCOMPARE(titledSpans(await(source.events(m_from, m_to)), {"away"}),
                 titledSpans(other.instances({}, m_from, m_to, "Europe/Berlin") + moved, {"away"}));
        const QString file = m_root.path() + "/data/evolution/calendar/system/calendar.ics";
        QTRY_COMPARE_WITH_TIMEOUT(datesAndRules(saved(file, "away")), datesAndRules(other.raw("away")),
                                  30000);
        QVERIFY2(other.remove("away"), qPrintable(other.error()));
        for (const auto& i : moved)
            work.remove(i.uid);
    }

    // Meetings the user organizes under a mail identity are the user's own, in calendars that
    // have no address of their own too; others' are invitations.
    void ownMeetings_data() {
        QTest::addColumn<QString>("organizer");
        QTest::addColumn<bool>("invitation");
        // Written in capitals while the identity has small letters, so the addresses have to be
        // compared without regard to case.
        QTest::newRow("the identity's address") << "mailto:ME@example.com" << false;
        QTest::newRow("an alias") << "mailto:me.too@example.com" << false;
        QTest::newRow("someone else") << "mailto:boss@example.com" << true;
    }

    void ownMeetings() {
        QFETCH(QString, organizer);
        QFETCH(bool, invitation);
        test::SecondClient other(personal);
        QVERIFY2(other.import(calendarOf(
                     veventOf("meeting", "ORGANIZER;CN=Organizer:" + organizer +
                                             "\n"
                                             "DTSTART:20300211T090000Z\nDTEND:20300211T100000Z\n"))),
                 qPrintable(other.error()));
        const QList<CalendarEvent> read = titled(events(), "meeting");
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].isInvitation, invitation);
        // An invitation is read-only and a meeting of one's own is not, so one expected value
        // serves both checks.
        QCOMPARE(read[0].isReadOnly, invitation);
        QVERIFY2(other.remove("meeting"), qPrintable(other.error()));
    }

    // A machine zone given as rules has no name other programs know: new events name one that
    // keeps the same times.
    void newEventsNameAZoneOthersKnow() {
        // A rule string in place of a name: one hour ahead of UTC, summer time from the last
        // Sunday of March to the last Sunday of October, the times that Berlin keeps.
        const MachineZone machine("CET-1CEST,M3.5.0,M10.5.0/3");
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const EventDraft draft{"Rules zone",
                               at("2030-04-01T08:00:00Z"),
                               at("2030-04-01T09:00:00Z"),
                               false,
                               RepeatRule::weekly,
                               personal,
                               {},
                               std::nullopt};
        QVERIFY(await(source.saveEvent(draft, std::nullopt, EditSpan::thisEvent)).has_value());
        const QList<CalendarEvent> read =
            titled(await(source.events(m_from, at("2030-05-01T00:00:00Z"))), "Rules zone");
        QVERIFY(!read.isEmpty());
        QCOMPARE(read[0].start, draft.start);
        const QString uid = read[0].eventID.section('/', 1);
        test::SecondClient other(personal);
        const QString start = linesOf(other.raw(uid), "DTSTART").value(0);
        // Takes what stands between "TZID=" and the colon. A start written in UTC or without a
        // zone gives an empty name, which the next check turns down.
        const QByteArray tzid = start.section("TZID=", 1).section(':', 0, 0).toUtf8();
        QVERIFY2(QTimeZone::isTimeZoneIdAvailable(tzid), qPrintable(start));
        // Read with UTC for floating times, the store still finds 10:00 and 11:00 in Berlin.
        const QStringList theirs = spans(other.instances(uid, draft.start, draft.start.addDays(8), "UTC"));
        QCOMPARE(theirs, (QStringList{"2030-04-01T08:00:00Z/2030-04-01T09:00:00Z",
                                      "2030-04-08T08:00:00Z/2030-04-08T09:00:00Z"}));
        QVERIFY2(other.remove(uid), qPrintable(other.error()));
    }

    // A zone named after Windows keeps its times after zones of other names have been through the
    // calendar factory, which may then answer for it with one of them. Last, as the zones the tests
    // before it bring in are part of what it needs.
    void aWindowsZoneAfterAnotherZone() {
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other("work");
        const QString windows = calendarOf(
            QString(easternZone) + veventOf("east", "DTSTART;TZID=Eastern Standard Time:20300204T100000\n"
                                                    "DTEND;TZID=Eastern Standard Time:20300204T110000\n"));
        // The order matters: the Windows zone is brought in and removed, the London one follows,
        // and then the first fixture comes again. Removing the events does not make the factory
        // forget the zones, which is the state this test needs.
        QVERIFY2(other.import(windows), qPrintable(other.error()));
        QVERIFY2(other.remove("east"), qPrintable(other.error()));
        QVERIFY2(
            other.import(calendarOf(QString(mozillaZone) +
                                    veventOf("london", "DTSTART;TZID=/mozilla.org/20050126_1/Europe/London:"
                                                       "20300204T100000\nDURATION:PT1H\n"))),
            qPrintable(other.error()));
        QVERIFY2(other.remove("london"), qPrintable(other.error()));
        QVERIFY2(other.import(windows), qPrintable(other.error()));
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        // Ten o'clock in the fixture's zone is 15:00Z in February; taken for London it would be
        // 10:00Z. The expected time is written out and not asked of the other client, because the
        // store's own expansion may be off in this state.
        QCOMPARE(spans(await(source.events(m_from, m_to)), "east"),
                 QStringList{"2030-02-04T15:00:00Z/2030-02-04T16:00:00Z"});
        QVERIFY2(other.remove("east"), qPrintable(other.error()));
    }

    // A series written here, with moved occurrences, keeps the zone names of its times through a
    // change from one occurrence on, a shift of the whole series and a delete from one occurrence
    // on, and excludes dates in its zone, in every part.
    void rewrittenSeriesKeepTheirZoneNames_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<qint64>("shift");
        QTest::addColumn<bool>("deletes");
        QTest::newRow("changed from the fourth on") << 3 << qint64(0) << false;
        QTest::newRow("the whole series an hour later") << 0 << qint64(3600) << false;
        QTest::newRow("deleted from the fourth on") << 3 << qint64(0) << true;
    }

    void rewrittenSeriesKeepTheirZoneNames() {
        QFETCH(int, from);
        QFETCH(qint64, shift);
        QFETCH(bool, deletes);
        const MachineZone machine("Europe/Berlin");
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const QDateTime rangeFrom = at("2030-01-01T00:00:00Z");
        const QDateTime rangeTo = at("2030-04-01T00:00:00Z");
        const EventDraft series{"zones",
                                at("2030-01-07T13:00:00Z"),
                                at("2030-01-07T14:00:00Z"),
                                false,
                                RepeatRule::weekly,
                                personal,
                                {},
                                std::nullopt};
        QVERIFY(await(source.saveEvent(series, std::nullopt, EditSpan::thisEvent)).has_value());
        // Moved on their own, one before the changed part and one in it.
        for (const int moved : {1, 5}) {
            const CalendarEvent occurrence = titled(await(source.events(rangeFrom, rangeTo)), "zones")[moved];
            EventDraft later = EventEditing::draftOf(occurrence);
            later.start = later.start.addSecs(7200);
            later.end = later.end.addSecs(7200);
            QVERIFY(await(source.saveEvent(later, occurrence, EditSpan::thisEvent)).has_value());
        }
        const QList<CalendarEvent> before = titled(await(source.events(rangeFrom, rangeTo)), "zones");
        const CalendarEvent edited = before[from];
        const QString uid = edited.eventID.section('/', 1);
        test::SecondClient other(personal);
        // The series' times in their zone as written, and no floating excluded date.
        const auto unzoned = [&](const QStringList& components) {
            // Collects the offending lines, so a failure shows them and an empty list means
            // success. Moved occurrences are passed over. A line in UTC is accepted, as it is no
            // floating time; a line with neither the zone's name nor a final Z is reported.
            QStringList wrong;
            for (const QString& component : components) {
                if (component.contains("\nRECURRENCE-ID"))
                    continue;
                for (const char* name : {"DTSTART", "DTEND", "EXDATE", "RDATE"})
                    for (const QString& line : linesOf({component}, name))
                        if (!line.contains(";TZID=Europe/Berlin:") && !line.endsWith('Z'))
                            wrong.append(line);
            }
            return wrong;
        };
        // The series and its two moved occurrences. This is checked before the edit, so that the
        // edit is known to start from times written with their zone.
        QCOMPARE(other.raw(uid).size(), 3);
        QCOMPARE(unzoned(other.raw(uid)), QStringList());

        if (deletes) {
            QVERIFY(await(source.deleteEvent(edited, EditSpan::futureEvents)).has_value());
        } else {
            EventDraft draft = EventEditing::draftOf(edited);
            draft.title = "zones later";
            draft.start = draft.start.addSecs(shift);
            draft.end = draft.end.addSecs(shift);
            QVERIFY(await(source.saveEvent(draft, edited, EditSpan::futureEvents)).has_value());
        }
        QStringList parts = other.raw(uid);
        // Begins with the old UID, whose components were just read. Each further UID among the
        // events adds its components once, although many occurrences share it. After a split this
        // gathers both parts; after a delete there is just the old one.
        QSet<QString> uids{uid};
        for (const CalendarEvent& e : await(source.events(rangeFrom, rangeTo)))
            if (e.title.startsWith("zones") && !uids.contains(e.eventID.section('/', 1))) {
                uids.insert(e.eventID.section('/', 1));
                parts += other.raw(e.eventID.section('/', 1));
            }
        QVERIFY(!parts.isEmpty());
        QCOMPARE(unzoned(parts), QStringList());
        // Every occurrence once, in the store as in the app.
        const QStringList titles{"zones", "zones later"};
        // The prefix test above lets both titles in, and so does this list. Comparing without a
        // UID covers the old and the new series together, so an occurrence left in both would show
        // up twice.
        QCOMPARE(titledSpans(await(source.events(rangeFrom, rangeTo)), titles),
                 titledSpans(other.instances({}, rangeFrom, rangeTo, "Europe/Berlin"), titles));
        for (const QString& each : uids)
            other.remove(each);
    }

    // Changing a series from one occurrence on, ended after its first write as when the program
    // is killed: the calendar holds every occurrence once, in the old series or the new.
    void anInterruptedSplitLeavesNoDuplicate() {
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other(personal);
        QVERIFY2(other.import(calendarOf(veventOf("split", "DTSTART;TZID=Europe/Berlin:20300107T100000\n"
                                                           "DTEND;TZID=Europe/Berlin:20300107T110000\n"
                                                           "RRULE:FREQ=WEEKLY;COUNT=8\n"))),
                 qPrintable(other.error()));
        // The default limit lets one write through and drops those after it.
        EdsCalendarSource source(std::make_unique<EndingAfterWrites>());
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        const QDateTime from = at("2030-01-01T00:00:00Z");
        const QDateTime to = at("2030-04-01T00:00:00Z");
        const QList<CalendarEvent> read = titled(await(source.events(from, to)), "split");
        QCOMPARE(read.size(), 8);
        EventDraft draft = EventEditing::draftOf(read[3]);
        draft.title = "split later";
        // Counts by title in the store itself, over a range that holds all eight weeks. Events
        // that other tests left have other titles and do not disturb the text.
        const auto counted = [&] {
            QHash<QString, int> titles;
            for (const auto& i : other.instances({}, from, to, "Europe/Berlin"))
                ++titles[i.summary];
            return QString("%1 split, %2 later").arg(titles.value("split")).arg(titles.value("split later"));
        };
        QCOMPARE(counted(), "8 split, 0 later");
        // Not awaited: if the source asked for a second write, that write would never answer and
        // the future would stay open.
        source.saveEvent(draft, read[3], EditSpan::futureEvents);
        QTRY_VERIFY_WITH_TIMEOUT(counted() != "8 split, 0 later", 30000);
        // Three weeks, 7 to 21 January, stay and five from 28 January on are new, after a single
        // write. So both halves have to go in together. Had the new series gone first there would
        // be "8 split, 5 later", and shortening first would give "3 split, 0 later".
        QCOMPARE(counted(), "3 split, 5 later");
        for (const auto& i : other.instances({}, from, to, "Europe/Berlin"))
            if (i.summary.startsWith("split"))
                other.remove(i.uid);
    }

    // Changing a series from one occurrence on and moving that part to another calendar, ended
    // after each of its writes as when the program is killed: once the program starts again, the
    // calendars hold every occurrence once, in the old series or the new, never in both.
    void anInterruptedSplitToAnotherCalendarLeavesNoDuplicate_data() {
        QTest::addColumn<int>("writes");
        QTest::newRow("killed before the first write") << 0;
        QTest::newRow("killed after the new series") << 1;
        QTest::newRow("killed while the old one is shortened") << 2;
    }

    void anInterruptedSplitToAnotherCalendarLeavesNoDuplicate() {
        QFETCH(int, writes);
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other(personal);
        test::SecondClient work("work");
        const QDateTime from = at("2030-01-01T00:00:00Z");
        const QDateTime to = at("2030-04-01T00:00:00Z");
        // Empties both calendars for this range, whatever other tests left there. Each occurrence
        // names its UID, so a series is removed at its first one and the later calls find nothing.
        const auto clear = [&] {
            for (test::SecondClient* calendar : {&other, &work})
                for (const auto& i : calendar->instances({}, from, to, "Europe/Berlin"))
                    calendar->remove(i.uid);
        };
        clear();
        QVERIFY2(other.import(calendarOf(veventOf("moving", "DTSTART;TZID=Europe/Berlin:20300107T100000\n"
                                                            "DTEND;TZID=Europe/Berlin:20300107T110000\n"
                                                            "RRULE:FREQ=WEEKLY;COUNT=8\n"))),
                 qPrintable(other.error()));
        // The prefix keeps the calendars apart: the new part counts as "work moving later". An
        // old-title occurrence in the second calendar has a count of its own, as none should ever
        // be there.
        const auto counted = [&] {
            QHash<QString, int> titles;
            for (test::SecondClient* calendar : {&other, &work})
                for (const auto& i : calendar->instances({}, from, to, "Europe/Berlin"))
                    ++titles[(calendar == &work ? "work " : "") + i.summary];
            return QString("%1 moving, %2 moving in work, %3 later in work")
                .arg(titles.value("moving"))
                .arg(titles.value("work moving"))
                .arg(titles.value("work moving later"));
        };
        {
            auto store = std::make_unique<EndingAfterWrites>(writes);
            // The source takes the store over, so this plain pointer is valid only while the
            // source lives, up to the end of this block.
            EndingAfterWrites* ending = store.get();
            EdsCalendarSource source(std::move(store));
            QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
            const QList<CalendarEvent> read = titled(await(source.events(from, to)), "moving");
            QCOMPARE(read.size(), 8);
            EventDraft draft = EventEditing::draftOf(read[3]);
            draft.title = "moving later";
            draft.calendarID = "work";
            source.saveEvent(draft, read[3], EditSpan::futureEvents);
            // The write that never leaves is asked for: the program ends there.
            QTRY_VERIFY_WITH_TIMEOUT(ending->calls > writes, 30000);
        }
        // Started again: its first write comes after what the last run left unfinished.
        EdsCalendarSource again;
        QCOMPARE(await(again.requestAccess()), CalendarAccess::fullAccess);
        const EventDraft marker{"marker",
                                at("2030-03-20T12:00:00Z"),
                                at("2030-03-20T13:00:00Z"),
                                false,
                                RepeatRule::never,
                                personal,
                                {},
                                std::nullopt};
        // Waiting for this save is what makes the count below meaningful: by then the recovery has
        // been carried through.
        QVERIFY(await(again.saveEvent(marker, std::nullopt, EditSpan::thisEvent)).has_value());
        const QString found = counted();
        // Either the move never happened or it is complete. Eight with five in the second calendar
        // would be duplicates, and three with none would be lost occurrences. Which of the two it
        // is may depend on the point of the kill, so both are accepted.
        QVERIFY2(found == "8 moving, 0 moving in work, 0 later in work" ||
                     found == "3 moving, 0 moving in work, 5 later in work",
                 qPrintable(found));
        clear();
    }

    // The record of a move between two calendars, its writer killed at fixed system calls of
    // that write: the next start leaves none of the write's temporary files (they hold the
    // event's title and times) and the event in one calendar, once.
    void aKilledRecordWriteLeavesNothingBehind_data() {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("when");
        // Each row names the system call to stop at and which of its occurrences to count. The
        // first fsync is that of the temporary file, the second that of the folder. The rename has
        // three names, since the C library may use any of them.
        QTest::newRow("the temporary file just made") << "fchmod" << 1;
        QTest::newRow("the temporary file written, before its sync") << "fsync" << 1;
        QTest::newRow("the temporary file synced, at its rename") << "rename,renameat,renameat2" << 1;
        QTest::newRow("the record in place, its folder synced") << "fsync" << 2;
        QTest::newRow("not killed") << "" << 0;
    }

    void aKilledRecordWriteLeavesNothingBehind() {
        QFETCH(QString, calls);
        QFETCH(int, when);
        const MachineZone machine("Europe/Berlin");
        test::SecondClient other(personal);
        test::SecondClient work("work");
        const QDateTime from = at("2030-05-01T00:00:00Z");
        const QDateTime to = at("2030-06-01T00:00:00Z");
        const auto clear = [&] {
            for (test::SecondClient* calendar : {&other, &work})
                for (const auto& i : calendar->instances({}, from, to, "Europe/Berlin"))
                    calendar->remove(i.uid);
        };
        clear();
        const QString event = veventOf("recorded", "DTSTART;TZID=Europe/Berlin:20300506T100000\n"
                                                   "DTEND;TZID=Europe/Berlin:20300506T110000\n");
        QVERIFY2(other.import(calendarOf(event)), qPrintable(other.error()));
        // A folder of its own, so that at the end any file in it comes from this record's write.
        QTemporaryDir data;
        const QString record = data.filePath("calendar-write.json");

        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{record, "recorded", event, personal, "work"};
        if (calls.isEmpty()) {
            writer.start(BRINDLET_RECORD_WRITER, arguments);
        } else {
            // strace follows the writer and sends it SIGKILL at the chosen call. Its own listing
            // is thrown away, while the writer's error output still reaches the test's. The words
            // after the program's name are the writer's five arguments, in the order it reads
            // them.
            writer.start("strace", QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                                               QString("inject=%1:signal=KILL:when=%2").arg(calls).arg(when),
                                               BRINDLET_RECORD_WRITER} +
                                       arguments);
        }
        QVERIFY2(writer.waitForFinished(30000), qPrintable(writer.errorString()));
        if (calls.isEmpty())
            QCOMPARE(writer.exitCode(), 0);
        else
            // strace ends as its child did.
            QVERIFY2(writer.exitStatus() == QProcess::CrashExit && writer.exitCode() == SIGKILL,
                     qPrintable(QString::number(writer.exitCode())));

        // The next start, and a write after it: what the record names is done first.
        {
            // Gets the same path as the writer, so it finds either the finished record, a leftover
            // temporary file, both or nothing, according to the row.
            EdsCalendarSource again(std::make_unique<EdsStore>(), record);
            QCOMPARE(await(again.requestAccess()), CalendarAccess::fullAccess);
            const EventDraft marker{"marker",
                                    at("2030-05-20T12:00:00Z"),
                                    at("2030-05-20T13:00:00Z"),
                                    false,
                                    RepeatRule::never,
                                    personal,
                                    {},
                                    std::nullopt};
            QVERIFY(await(again.saveEvent(marker, std::nullopt, EditSpan::thisEvent)).has_value());
        }
        QStringList left;
        // Hidden and system entries are asked for too, as a temporary file may have a name that a
        // plain listing leaves out. The record itself counts as well: once its move is done it has
        // to be gone.
        QDirIterator it(data.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!QFileInfo(path).isDir())
                left.append(QDir(data.path()).relativeFilePath(path));
        }
        QCOMPARE(left, QStringList());
        QStringList found;
        for (test::SecondClient* calendar : {&other, &work})
            for (const auto& i : calendar->instances({}, from, to, "Europe/Berlin"))
                if (i.summary == "recorded")
                    found.append(calendar == &work ? "work" : "personal");
        // Which calendar holds it depends on whether the record was complete when the writer
        // ended, so either will do. Two would mean a move half done, none a lost event.
        QCOMPARE(found.size(), 1);
        clear();
    }

    // Calendars added, renamed and removed through the registry, as another program's settings
    // do, reach the calendars as change notes, also when the calendar factory hears of an added
    // calendar only after the store has asked it for it, as on a busy machine.
    void registryChangesAreNoted_data() {
        QTest::addColumn<bool>("factoryLate");
        QTest::newRow("the factory hears of it first") << false;
        QTest::newRow("the factory hears of it late") << true;
    }

    void registryChangesAreNoted() {
        QFETCH(bool, factoryLate);
        // Static because a message handler is a plain function pointer: its lambda can capture
        // nothing, yet may use a static. It outlives a row, so it is cleared for each.
        static QStringList log;
        log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { log.append(text); });
        // Puts the old handler back also when a failed check returns from the middle of the test.
        const auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        // The calendars as read on each change note, as the calendar service reads them.
        QString uid;
        QStringList titles; // of the calendar of the uid, one for each note
        // Each note starts a fresh read, whose answer adds the title that the calendar then has,
        // or an empty one when it is not listed. Notes that come before `uid` is set add an empty
        // title as well.
        source.setOnChange([&] {
            source.calendars().then(&source, [&](const QList<CalendarInfo>& calendars) {
                const auto it = std::find_if(calendars.cbegin(), calendars.cend(),
                                             [&](const CalendarInfo& c) { return c.id == uid; });
                titles.append(it == calendars.cend() ? QString() : it->title);
            });
        });
        // Compares the last title and not any of them, since earlier ones stay in the list. After
        // the rename the last is "Chess club", so waiting for an empty title succeeds only with a
        // later note that no longer finds the calendar.
        const auto noted = [&](const QString& title) {
            return QTest::qWaitFor([&] { return !titles.isEmpty() && titles.last() == title; }, 20000);
        };
        // Optional, so that the thread can be stopped on one path and released in the middle of
        // the test. If a check fails before that, its destructor lets the thread go.
        std::optional<StoppedThread> registryThread;
        if (factoryLate) {
            // Stopped before the calendar is added, so the factory cannot learn of it. Adding
            // still works, since that goes to the registry, which is another process.
            registryThread.emplace(e2e::pidOnBus(e2e::calendarFactory));
            QVERIFY2(registryThread->problem.isEmpty(), qPrintable(registryThread->problem));
        }
        uid = test::SecondClient::addCalendar("Club");
        QVERIFY(!uid.isEmpty());
        if (factoryLate) {
            // The factory's answer: it knows no such calendar.
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return std::any_of(log.cbegin(), log.cend(), [](const QString& line) {
                                 return line.contains("does not know") ||
                                        line.startsWith("calendar not connected");
                             });
                         },
                         20000),
                     qPrintable(log.join("\n")));
            // The factory now catches up with the registry's news. The source has been turned away
            // once by this time, so the title can only appear if it tries again.
            registryThread.reset();
        }
        QVERIFY2(noted("Club"),
                 qPrintable("an added calendar: " + titles.join(", ") + "\n" + log.join("\n")));
        QVERIFY(test::SecondClient::renameCalendar(uid, "Chess club"));
        QVERIFY2(noted("Chess club"), qPrintable("a renamed calendar: " + titles.join(", ")));
        QVERIFY(test::SecondClient::removeCalendar(uid));
        QVERIFY2(noted(QString()), qPrintable("a removed calendar: " + titles.join(", ")));
    }

    // The calendar factory killed, as a crash or an update does: the source says so, opens the
    // calendars again and reads what they hold, whether another client starts the factory again
    // first or nobody does.
    void aRestartedServiceIsReadAgain_data() {
        QTest::addColumn<bool>("byAnother");
        QTest::newRow("started again by another client") << true;
        QTest::newRow("started again by nobody") << false;
    }

    void aRestartedServiceIsReadAgain() {
        QFETCH(bool, byAnother);
        const QString factory = e2e::calendarFactory;
        EventDraft draft{"Survivor",
                         at("2030-02-25T12:00:00Z"),
                         at("2030-02-25T13:00:00Z"),
                         false,
                         RepeatRule::never,
                         personal,
                         {},
                         std::nullopt};
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::fullAccess);
        QList<CalendarAccess> noted;
        // Keeps the access as it was at each note, because the time without the service may be
        // over before the test looks.
        source.setOnChange([&] { noted.append(source.access()); });
        QVERIFY(await(source.saveEvent(draft, std::nullopt, EditSpan::thisEvent)).has_value());
        const auto survivors = [&] { return titled(await(source.events(m_from, m_to)), "Survivor").size(); };
        QCOMPARE(survivors(), 1);

        const uint old = e2e::pidOnBus(factory);
        QVERIFY(old != 0);
        // The factory and the backends it started, which end with it.
        QList<uint> pids{old};
        const QDBusMessage names = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames"));
        // Each calendar backend runs in a process with a bus name that starts like this. They are
        // killed as well, so that no old backend is left to answer from its memory.
        for (const QString& name : names.arguments().value(0).toStringList())
            if (name.startsWith("org.gnome.evolution.dataserver.Subprocess.Backend.Calendar"))
                pids.append(e2e::pidOnBus(name));
        // Drops the notes that the save caused, so that what follows is about the kill alone. It
        // comes before the kill, or an early note could be lost.
        noted.clear();
        for (const uint pid : pids)
            QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        if (byAnother) {
            // True as soon as the bus has let go of the old process, also while no new one has
            // taken the name. Connecting earlier could still reach the dying one; connecting now
            // makes the bus start the factory again.
            QTRY_VERIFY_WITH_TIMEOUT(e2e::pidOnBus(factory) != old, 10000);
            test::SecondClient other(personal);
            QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        }
        // Told away, then back.
        QTRY_VERIFY_WITH_TIMEOUT(
            noted.contains(CalendarAccess::denied) && noted.last() == CalendarAccess::fullAccess, 20000);
        QVERIFY(e2e::pidOnBus(factory) != old);
        // Read through the new process, so the event must have been on disk when the old one was
        // killed.
        QCOMPARE(survivors(), 1);
        // Read again, so that the delete works on the event as the restarted service gives it. It
        // also shows that the source can write again, not only read.
        const CalendarEvent survivor = titled(await(source.events(m_from, m_to)), "Survivor").value(0);
        QVERIFY(await(source.deleteEvent(survivor, EditSpan::thisEvent)).has_value());
        QCOMPARE(survivors(), 0);
    }

    void cleanupTestCase() { m_source.reset(); }
};

BRINDLET_TEST(TestEdsCalendarSource)
#include "tst_EdsCalendarSource.moc"
