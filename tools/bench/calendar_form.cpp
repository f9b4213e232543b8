// The event form and the month slide over the in-memory source: a month change with its slide
// (a picture of the old month before the refill and of the new one after), and a keystroke in the
// start time box (the duration line, the summary and the when row follow). Prints medians; run
// with QT_QPA_PLATFORM=offscreen.
//
// Medians on the shared build machine (8 cores, load 17-19 from other builds), 300 events:
//   month change with its slide and two pictures   5.5-5.8 ms
//   keystroke in a time box                        4.5-5.1 ms
// Opening an event whose notes another program wrote, up to the form painted (load 100+):
//   notes of one line                              1.6-1.9 ms
//   100 KB on one line                             4.4-6.8 ms
//   2 MB on one line                               5.8-7.4 ms
//   2 MB in 31,747 lines                           7.9 ms (72 ms when the field held them all)
#include "BenchSupport.h"
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/MonthView.h"
#include "app/Environment/AppShell.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>

using namespace brindlet;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const CalendarMath calendar(QTimeZone("Europe/Berlin"), Qt::Monday, 4);
    ManualClock clock;
    const QDateTime now = calendar.startOfDay(QDate(2025, 3, 12)).addSecs(10 * 3600);
    FakeCalendarSource source(clock, calendar);
    for (int index = 0; index < 300; ++index) {
        FakeCalendarSource::Series one;
        one.id = QStringLiteral("e%1").arg(index);
        one.calendarID = index % 2 ? QStringLiteral("work") : QStringLiteral("home");
        one.title = QStringLiteral("Meeting %1").arg(index);
        one.start =
            calendar.startOfDay(QDate(2025, 3 + index % 2, 1 + index % 28)).addSecs((8 + index % 9) * 3600);
        one.end = one.start.addSecs(1800);
        source.addSeries(one);
    }
    SettingsStore settings(SettingsDocument(), nullptr);
    bench::QuietShell shell;
    ScriptedDialogs dialogs;
    CalendarService service(
        source, settings, {}, [&] { return now; }, [&] { return calendar; });
    service.start();
    bench::waitFor(service.requestAccess());
    CalendarController::Services services{service, settings, shell, dialogs, clock};
    services.now = [&] { return now; };
    services.calendar = [&] { return calendar; };
    CalendarController controller(std::move(services));
    QWidget* view = controller.view();
    view->resize(700, 600);
    view->show();
    MonthView* month = controller.columnView()->monthView();
    month->setSlidesInChecks(true);
    int loads = 0;
    QObject::connect(&controller, &CalendarController::loaded, [&loads] { ++loads; });
    while (controller.neighborEvents().size() < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);

    // The month's events as loaded, then the change itself: the column's show with the picture of
    // the old month, the refill, the picture of the new one and the strip put up.
    const QDateTime march = calendar.startOfDay(QDate(2025, 3, 12));
    const QDateTime april = calendar.startOfDay(QDate(2025, 4, 9));
    QList<CalendarEvent> monthEvents[2];
    for (int index : {1, 0}) {
        const int before = loads;
        controller.select(index ? april : march);
        while (loads == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        monthEvents[index] = controller.monthEvents();
    }
    QList<double> changes;
    for (int run = 0; run < 21; ++run) {
        // The view shows March after the loads above: April first, then back and forth.
        const int index = run % 2 ? 0 : 1;
        const QDateTime day = index ? april : march;
        QElapsedTimer timer;
        timer.start();
        controller.columnView()->show(CalendarAccess::fullAccess, MonthGrid(day, calendar), day,
                                      monthEvents[index], service.calendars());
        month->slideIfPending();
        changes.append(double(timer.nsecsElapsed()) / 1e6);
        if (!month->slideView())
            std::printf("no slide on run %d\n", run);
        while (month->slideView())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    std::printf("month change with its slide and two pictures (the column's show): median %.2f ms\n",
                bench::median(changes));

    controller.newEvent(calendar.startOfDay(QDate(2025, 3, 14)));
    EventFormView* form = controller.columnView()->formView();
    form->toggleTimes();
    QLineEdit* box = form->startTime()->lineEdit();
    box->setFocus();
    QList<double> keys;
    for (int run = 0; run < 41; ++run) {
        const Qt::Key key = run % 5 == 4 ? Qt::Key_Backspace : Qt::Key(Qt::Key_0 + run % 10);
        const QString text = key == Qt::Key_Backspace ? QString() : QString(QChar(u'0' + run % 10));
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QCoreApplication::processEvents();
        keys.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("keystroke in a time box (duration line, summary, when row): median %.2f ms\n",
                bench::median(keys));
    controller.columnView()->closeForm();

    // Opening an event whose notes another program wrote, up to the form painted: ordinary notes
    // beside long ones on one line and in many.
    const QDateTime noon = calendar.startOfDay(QDate(2025, 3, 20)).addSecs(12 * 3600);
    const auto opened = [&](const QString& notes) {
        CalendarEvent event;
        event.eventID = QStringLiteral("notes");
        event.calendarID = QStringLiteral("home");
        event.title = QStringLiteral("Notes");
        event.start = noon;
        event.end = noon.addSecs(3600);
        event.notes = notes;
        QList<double> runs;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            controller.edit(event);
            EventFormView* shown = controller.columnView()->formView();
            shown->repaint();
            QCoreApplication::processEvents();
            runs.append(double(timer.nsecsElapsed()) / 1e6);
            controller.columnView()->closeForm();
            QCoreApplication::processEvents();
        }
        return bench::median(runs);
    };
    QString words;
    while (words.size() < 2'000'000)
        words += QStringLiteral("abcdefghi ");
    QString lines;
    while (lines.size() < 2'000'000)
        lines += QStringLiteral("A line of notes as meeting minutes have them, some words long.\n");
    std::printf("opening an event, notes of one line: median %.2f ms\n", opened(QStringLiteral("Agenda.")));
    std::printf("opening an event, 100 KB on one line: median %.2f ms\n", opened(words.left(100'000)));
    std::printf("opening an event, 2 MB on one line: median %.2f ms\n", opened(words));
    std::printf("opening an event, 2 MB in %lld lines: median %.2f ms\n", qlonglong(lines.count(u'\n')),
                opened(lines));
    return 0;
}
