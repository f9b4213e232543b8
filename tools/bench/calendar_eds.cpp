// A month of 2,000 event occurrences (1,000 single events and 200 weekly series) read three ways:
// ICalMapping over the items' iCalendar text, Evolution Data Server's own expansion
// (e_cal_client_generate_instances_sync), and EdsCalendarSource::events() end to end.
// Runs a private store: the program starts itself again under dbus-run-session with temporary
// XDG folders.
#include <libecal/libecal.h>

#include "platform/CalendarStore/EdsCalendarSource.h"
#include "platform/CalendarStore/ICalMapping.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindlet;

namespace {

// Both ends are UTC, so no clock change shifts a start within the month.
const QDateTime monthStart(QDate(2030, 3, 1), QTime(0, 0), QTimeZone::utc());
const QDateTime monthEnd(QDate(2030, 4, 1), QTime(0, 0), QTimeZone::utc());

// Builds 1,200 event texts that make 2,000 occurrences in the month. 1 March 2030 is a Friday and
// every series starts on it or whole weeks before, so each recurs on 1, 8, 15, 22 and 29 March:
// 200 * 5 = 1,000, beside the 1,000 single events.
QStringList month() {
    QStringList out;
    const auto stamp = [](const QDateTime& t) { return t.toString("yyyyMMdd'T'HHmmss'Z'"); };
    for (int i = 0; i < 200; ++i) {
        // Series 31 goes back 7 * (31 % 30) = 7 days and starts at 8 + 31 % 10 = 9 o'clock:
        // 20300222T090000Z. Its rule has no end, so only the queried range limits the expansion.
        const QDateTime start = monthStart.addDays(-7 * (i % 30)).addSecs(3600 * (8 + i % 10));
        out << QString(
                   "BEGIN:VEVENT\r\nUID:series-%1\r\nSUMMARY:Series %1\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                   "RRULE:FREQ=WEEKLY\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"
                   "END:VEVENT\r\n")
                   .arg(i)
                   .arg(stamp(start), stamp(start.addSecs(1800)));
    }
    for (int i = 0; i < 1000; ++i) {
        // Day offsets 0 to 30 and hours 7 to 18 keep each one-hour event wholly inside March.
        const QDateTime start = monthStart.addDays(i % 31).addSecs(3600 * (7 + i % 12));
        out << QString("BEGIN:VEVENT\r\nUID:single-%1\r\nSUMMARY:Meeting %1\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                       "LOCATION:Room %1\r\nDESCRIPTION:Notes for meeting %1\r\nEND:VEVENT\r\n")
                   .arg(i)
                   .arg(stamp(start), stamp(start.addSecs(3600)));
    }
    return out;
}

// f leaves its result in what it captures. runs must be at least 1; the odd counts used here have
// a true middle, index 10 of 21 or 2 of 5.
template <typename F> double medianMs(int runs, F f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int relaunch(const QString& self) {
    // Removed with its contents on return, which comes after the child has ended, since execute()
    // blocks.
    QTemporaryDir root;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString path = root.path() + "/" + name;
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    }
    // The child inherits these variables; the memory backend keeps its settings out of the user's
    // own.
    qputenv("GSETTINGS_BACKEND", "memory");
    // "--" ends dbus-run-session's own options, and --inside stops the second start from
    // relaunching again. The child's exit code becomes this program's.
    return QProcess::execute("dbus-run-session", {"--", self, "--inside"});
}

// Called once per instance; returning TRUE asks for the next, FALSE would end the generation
// early.
gboolean countInstance(ICalComponent*, ICalTime*, ICalTime*, gpointer data, GCancellable*, GError**) {
    ++*static_cast<int*>(data);
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The mapping alone needs no store, so it runs without the private bus.
    if (!app.arguments().contains("--inside") && !app.arguments().contains("--mapping-only"))
        return relaunch(app.applicationFilePath());

    const QStringList texts = month();
    ICalMapping::Book book;
    book.uid = "system-calendar";
    int mapped = 0;
    const double mapping =
        medianMs(21, [&] { mapped = int(ICalMapping::events(texts, book, monthStart, monthEnd).size()); });
    std::printf("ICalMapping::events, %d occurrences from %lld items: %.2f ms (median of 21)\n", mapped,
                qlonglong(texts.size()), mapping);
    if (app.arguments().contains("--mapping-only"))
        return 0;

    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    if (!registry) {
        std::printf("no store: %s\n", error ? error->message : "?");
        return 1;
    }
    ESource* source = e_source_registry_ref_source(registry, "system-calendar");
    EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30, nullptr, &error);
    if (!client) {
        std::printf("no calendar: %s\n", error ? error->message : "?");
        return 1;
    }
    GSList* comps = nullptr;
    // The list holds a reference to each component until g_slist_free_full drops them.
    for (const QString& t : texts)
        comps = g_slist_prepend(comps, i_cal_component_new_from_string(t.toUtf8().constData()));
    if (!e_cal_client_create_objects_sync(E_CAL_CLIENT(client), comps, E_CAL_OPERATION_FLAG_NONE, nullptr,
                                          nullptr, &error)) {
        std::printf("not stored: %s\n", error ? error->message : "?");
        return 1;
    }
    g_slist_free_full(comps, g_object_unref);

    int instances = 0;
    const double eds = medianMs(5, [&] {
        // The callback only adds, so without this reset five runs would print five times the
        // count.
        instances = 0;
        e_cal_client_generate_instances_sync(E_CAL_CLIENT(client), monthStart.toSecsSinceEpoch(),
                                             monthEnd.toSecsSinceEpoch(), nullptr, countInstance, &instances);
    });
    std::printf("e_cal_client_generate_instances_sync, %d occurrences: %.2f ms (median of 5)\n", instances,
                eds);

    EdsCalendarSource calendar;
    QEventLoop loop;
    // Access is waited for before the timing starts, so its cost stays out of the figure; the
    // answer itself is not looked at.
    calendar.requestAccess().then(&loop, [&](CalendarAccess) { loop.quit(); });
    loop.exec();
    int read = 0;
    const double whole = medianMs(5, [&] {
        QEventLoop wait;
        // With &wait as context the continuation runs on this thread, and exec() holds the frame
        // until it quits the loop, so the captured references stay valid.
        calendar.events(monthStart, monthEnd).then(&wait, [&](QList<CalendarEvent> events) {
            read = int(events.size());
            wait.quit();
        });
        wait.exec();
    });
    std::printf("EdsCalendarSource::events end to end, %d occurrences: %.2f ms (median of 5)\n", read, whole);
    g_object_unref(client);
    g_object_unref(source);
    g_object_unref(registry);
    return 0;
}
