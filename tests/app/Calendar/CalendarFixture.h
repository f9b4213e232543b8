/*
 * Supplies the calendar tests with a service over a fake source and in-memory settings, all
 * running on a clock that moves only when a test advances it. The service reaches the outside
 * world through callbacks, which here write usage lines, opened links and started applications
 * into lists a test can read back. Events go into the source first, and a refresh then has to be
 * waited for before the service is asked about them.
 */
#pragma once

#include "app/Calendar/CalendarService.h"
#include "app/Environment/AppShell.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTimeZone>

namespace brindlet::test {

// A shell that writes down the usage events it is given.
class RecordingShell final : public AppShell {
public:
    QStringList usages;
    int asides = 0;
    PanelHoldTracker holds;

    void usage(const QString& event, const UsageLog::Fields& fields = {}) override {
        QString line = event;
        for (auto field = fields.cbegin(); field != fields.cend(); ++field)
            line += QLatin1Char(' ') + field.key() + QLatin1Char('=') + field.value();
        usages.append(line);
    }
    bool panelShown() const override { return false; }
    void closePanel(PanelCloseReason) override { ++asides; }
    PanelHoldTracker* panelHolds() override { return &holds; }
    QString columnTitle(const ColumnID&) const override { return {}; }
    QString aboutCredits() const override { return {}; }
    void relaunch(const QString&) override {}
};

// Built on the first call and kept until the program ends, so the reference stays valid for every
// service and source that takes it.
inline const CalendarMath& utcCalendar() {
    static const CalendarMath calendar(QTimeZone::utc(), Qt::Monday, 4);
    return calendar;
}

// The in-memory store and the service over it, on a manual clock whose moments are dates.
struct CalendarFixture {
    // Members are built in the order they stand here, and the service takes the source, the
    // settings and callbacks that use the shell. It must stay last, which also makes it the first
    // to be destroyed.
    ManualClock clock;
    QDateTime anchor;
    SettingsStore settings{SettingsDocument(), nullptr};
    RecordingShell shell;
    FakeCalendarSource source{clock, utcCalendar()};
    QStringList opened;
    QStringList applications;
    CalendarService service;

    explicit CalendarFixture(QDateTime start = QDateTime(QDate(2025, 3, 10), QTime(9, 50, 7), Qt::UTC))
        : anchor(start),
          service(
              source, settings, callbacks(), [this] { return now(); }, [] { return utcCalendar(); }) {}

    // A clock reading of 1000 stands for the anchor, so a reading of 1030 gives 30 seconds later,
    // 09:50:37 with the default start.
    QDateTime now() const { return anchor.addMSecs(qint64((clock.now() - 1000.0) * 1000.0)); }

    // The callbacks hold a pointer to this fixture, so it must stay where it was built for as long
    // as the service lives.
    CalendarService::Callbacks callbacks() {
        CalendarService::Callbacks made;
        made.recordUsage = [this](const QString& event, const UsageLog::Fields& fields) {
            shell.usage(event, fields);
        };
        made.openURLs = [this](const QList<QUrl>& urls) {
            for (const QUrl& url : urls)
                opened.append(url.toString());
            return true;
        };
        made.openApplication = [this](const QString& id) {
            applications.append(id);
            return true;
        };
        made.stepAside = [this] { shell.closePanel(PanelCloseReason::stepAside); };
        return made;
    }

    // Lets a refresh finish: the store expands on a worker.
    bool refreshed() {
        QSignalSpy spy(&service, &CalendarService::refreshed);
        service.refresh();
        // Runs the event loop until the signal comes, and gives false if it has not come within 5
        // seconds.
        return spy.wait(5000);
    }

    // The ID doubles as the title, so tests can recognise an event by either.
    void addMeeting(const QString& id, const QDateTime& start, int minutes, const QString& link = {}) {
        FakeCalendarSource::Series series;
        series.id = id;
        series.calendarID = QStringLiteral("work");
        series.title = id;
        series.start = start;
        series.end = start.addSecs(minutes * 60);
        if (!link.isEmpty())
            series.url = QUrl(link);
        source.addSeries(series);
    }
};

} // namespace brindlet::test
