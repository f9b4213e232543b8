/*
 * Sets up a calendar controller for tests, with scripted dialogs, a recorded clipboard and a clock
 * and Alt key that the test controls. The constructor starts the service and, unless told
 * otherwise, waits for access; the test then adds its events and calls make() or makeShown(). The
 * controller is null until then.
 */
#pragma once

#include "CalendarFixture.h"
#include "app/Calendar/CalendarController.h"
#include "app/RecordedClipboard.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

namespace brindlet::test {

// Processes events while it waits, so a result that is delivered through this thread's event loop
// can arrive. There is no time limit: the future has to finish.
template <typename T> void waitFor(const QFuture<T>& future) {
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The Calendar column over the in-memory store, with its access granted and its first month loaded.
struct CalendarColumnFixture : CalendarFixture {
    ScriptedDialogs dialogs;
    // Read through a lambda at each query, so a test can change it after make().
    bool alt = false;
    RecordedClipboard clipboard;
    int headerUpdates = 0;
    // Declared last and so destroyed first, while the clipboard, the flag and the counter it
    // reaches are still alive.
    std::unique_ptr<CalendarController> controller;

    // Add events first, then make() the column.
    explicit CalendarColumnFixture(bool granted = true) {
        service.start();
        if (granted)
            waitFor(service.requestAccess());
    }

    // Waits up to five seconds for both neighbouring months; running out of time only logs a
    // warning, and the test goes on.
    void make() {
        CalendarController::Services services{service, settings, shell, dialogs, clock};
        services.now = [this] { return now(); };
        services.calendar = [] { return utcCalendar(); };
        services.altHeld = [this] { return alt; };
        services.clipboard = &clipboard;
        controller = std::make_unique<CalendarController>(std::move(services));
        controller->headerNeedsUpdate = [this] { ++headerUpdates; };
        // The first load ends with the neighbouring months.
        if (!QTest::qWaitFor([this] { return controller->neighborEvents().size() == 2; }, 5000))
            qWarning("the first month did not load");
    }

    // Made and on screen, wide enough to show the day list beside the month.
    QWidget* makeShown() {
        make();
        QWidget* view = controller->view();
        view->resize(760, 420);
        view->show();
        controller->show();
        return view;
    }

    // The id serves as the title too, so a test can find the event by either.
    void addEvent(const QString& id, const QDateTime& start, const QDateTime& end,
                  const QString& calendarID = QStringLiteral("work")) {
        FakeCalendarSource::Series series;
        series.id = id;
        series.calendarID = calendarID;
        series.title = id;
        series.start = start;
        series.end = end;
        source.addSeries(series);
    }

    CalendarSet set(const QString& id, const QString& name, const QStringList& calendars) {
        CalendarSet made;
        made.id = id;
        made.name = name;
        // Members follow the service's order, not that of the ids passed in, and an id the service
        // does not know is left out.
        for (const CalendarInfo& info : service.calendars())
            if (calendars.contains(info.id))
                made.calendars.append(CalendarSetMember{info.id, info.title, info.account});
        return made;
    }
};

} // namespace brindlet::test
