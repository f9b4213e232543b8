// The Calendar column over the in-memory source: a month of 2,000 events (200 repeating rules
// expanded) loaded and laid out, a month change once the neighbours are loaded, and a keystroke of
// the search over 10,000 events. Prints medians; run with QT_QPA_PLATFORM=offscreen.
//
// Medians on the shared build machine (8 cores under other builds), before and after the day
// lists and the search kept their rows, the month sorted its events onto days once and the
// in-memory source shared one copy of its series between reads:
//   month load and layout        107 ms -> 14-16 ms
//   month change after load       51 ms -> 13-16 ms
//   search keystroke             160 ms -> 22-23 ms (about 10 ms matching, 12 ms filling 200 rows)
// and after the search read each event's times once per read, found repeated occurrences by
// sorting instead of hashing, and the rows stopped making a date formatter each (its calendar
// lookup made an ICU calendar every time), with the machine under other builds (load 17 on 8):
//   search keystroke              79 ms -> 14-15 ms (about 3 ms matching, 7 ms filling 200 rows)
#include "BenchSupport.h"
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Environment/AppShell.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>

using namespace brindlet;

namespace {

void addMonth(FakeCalendarSource& source, const CalendarMath& calendar, const QDate& month, int count,
              int repeating, const QString& prefix) {
    const QDateTime first = calendar.startOfDay(month);
    for (int index = 0; index < count; ++index) {
        FakeCalendarSource::Series one;
        one.id = prefix + QString::number(index);
        one.calendarID = index % 2 ? QStringLiteral("work") : QStringLiteral("home");
        one.title = QStringLiteral("Meeting %1 about the plan").arg(index);
        one.notes = QStringLiteral("Agenda and https://example.zoom.us/j/%1").arg(index);
        if (index < repeating) {
            one.rule = RepeatRule::monthly;
            one.start = calendar.addDays(calendar.addMonths(first, -12), index % 28).addSecs(8 * 3600);
        } else {
            one.start = calendar.addDays(first, index % 28).addSecs((8 + index % 10) * 3600);
        }
        one.end = one.start.addSecs(1800);
        source.addSeries(one);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const CalendarMath calendar(QTimeZone("Europe/Berlin"), Qt::Monday, 4);
    ManualClock clock;
    const QDateTime now = calendar.startOfDay(QDate(2025, 3, 12)).addSecs(10 * 3600);
    FakeCalendarSource source(clock, calendar);
    SettingsStore settings(SettingsDocument(), nullptr);
    bench::QuietShell shell;
    ScriptedDialogs dialogs;
    CalendarService service(
        source, settings, {}, [&] { return now; }, [&] { return calendar; });
    // 2,000 occurrences in March (200 repeating rules), and 10,000 events within a year of now
    // for the search.
    addMonth(source, calendar, QDate(2025, 3, 1), 2000, 200, QStringLiteral("m"));
    addMonth(source, calendar, QDate(2025, 6, 1), 4100, 0, QStringLiteral("s"));
    addMonth(source, calendar, QDate(2024, 12, 1), 4100, 0, QStringLiteral("t"));
    service.start();
    bench::waitFor(service.requestAccess());

    CalendarController::Services services{service, settings, shell, dialogs, clock};
    services.now = [&] { return now; };
    services.calendar = [&] { return calendar; };
    CalendarController controller(std::move(services));
    QWidget* view = controller.view();
    view->resize(700, 600);
    view->show();
    int loads = 0;
    QObject::connect(&controller, &CalendarController::loaded, [&loads] { ++loads; });
    const auto waitLoaded = [&loads](int before) {
        while (loads == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    while (controller.neighborEvents().size() < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    std::printf("March holds %lld occurrences\n", static_cast<long long>(controller.monthEvents().size()));

    QList<double> monthLoads;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        const int before = loads;
        timer.start();
        controller.reload();
        waitLoaded(before);
        monthLoads.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("month load and layout (2000 events, 200 repeating rules): median %.2f ms\n",
                bench::median(monthLoads));
    QList<double> changes;
    for (int run = 0; run < 15; ++run) {
        while (controller.neighborEvents().size() < 2)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QElapsedTimer timer;
        timer.start();
        const int before = loads;
        controller.select(run % 2 ? calendar.startOfDay(QDate(2025, 3, 12))
                                  : calendar.startOfDay(QDate(2025, 4, 9)));
        waitLoaded(before);
        changes.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("month change after load: median %.2f ms\n", bench::median(changes));

    int searches = 0;
    QObject::connect(&controller, &CalendarController::searched, [&searches] { ++searches; });
    controller.beginSearch();
    while (searches == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QList<double> keys;
    const QStringList queries{QStringLiteral("m"),    QStringLiteral("me"),    QStringLiteral("mee"),
                              QStringLiteral("meet"), QStringLiteral("meeti"), QStringLiteral("meeting pl")};
    for (int run = 0; run < 18; ++run) {
        QElapsedTimer timer;
        timer.start();
        controller.searchTextChanged(queries[run % queries.size()]);
        QCoreApplication::processEvents();
        keys.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("search keystroke over 10000 events (match and 200 rows): median %.2f ms\n",
                bench::median(keys));
    return 0;
}
