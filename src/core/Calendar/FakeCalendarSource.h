#pragma once

#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/CalendarSource.h"
#include "core/Timers/TimerHandle.h"

#include <QSet>
#include <memory>
#include <vector>

namespace brindlet {

class Clock;

// The calendar store of the test mode and the tests: three calendars and three reminder lists in
// memory, nothing on disk. Access is granted on the first request. Main thread only; the
// expansion of repeating events runs on a worker over copies.
class FakeCalendarSource final : public CalendarSource {
public:
    // One stored event, single or repeating.
    struct Series {
        QString id;
        QString calendarID;
        QString title;
        QDateTime start; // of the first occurrence
        QDateTime end;
        bool isAllDay = false;
        std::optional<QString> location;
        std::optional<QUrl> url;
        std::optional<QString> notes;
        QList<double> alerts;
        RepeatRule rule = RepeatRule::never;
        std::optional<QDateTime> until; // no occurrence starts after it
        QSet<qint64> exceptions;        // starts (ms since 1970) taken out of the series
        bool isInvitation = false;
        bool isDeclined = false;
    };

    static constexpr int maximumSteps = 5000; // per series and expansion

    FakeCalendarSource(Clock& clock, CalendarMath calendar);
    ~FakeCalendarSource() override;

    CalendarAccess access() const override { return m_access; }
    QFuture<CalendarAccess> requestAccess() override;
    QFuture<QList<CalendarInfo>> calendars() override;
    QFuture<QList<CalendarEvent>> events(const QDateTime& from, const QDateTime& to) override;
    QFuture<CalendarResult> saveEvent(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                      EditSpan span) override;
    QFuture<CalendarResult> deleteEvent(const CalendarEvent& event, EditSpan span) override;

    CalendarAccess reminderAccess() const override { return m_reminderAccess; }
    QFuture<CalendarAccess> requestReminderAccess() override;
    QFuture<QList<CalendarInfo>> reminderLists() override;
    QFuture<std::optional<QString>> defaultReminderList() override;
    QFuture<QList<CalendarReminder>> reminders(const QDateTime& from, const QDateTime& to) override;
    QFuture<CalendarResult> saveReminder(const ReminderDraft& draft,
                                         const std::optional<CalendarReminder>& editing) override;
    QFuture<CalendarResult> setCompleted(const CalendarReminder& reminder, bool completed) override;
    QFuture<CalendarResult> deleteReminder(const CalendarReminder& reminder) override;

    // Series waiting on the account's server join 0.2 s after the next account refresh.
    void refreshAccounts() override;

    // For tests and the test mode's fixtures.
    const std::vector<Series>& series() const { return m_series; }
    void addSeries(Series series);
    void addOnServer(Series series);
    int accountRefreshes() const { return m_accountRefreshes; }

    // The occurrences of the series between the two moments, sorted by start (stable).
    static QList<CalendarEvent> expand(const std::vector<Series>& series,
                                       const QList<CalendarInfo>& calendars, const CalendarMath& calendar,
                                       const QDateTime& from, const QDateTime& to);

private:
    std::optional<size_t> indexOf(const QString& seriesID) const;
    QList<double> alertsFor(const EventDraft& draft, const std::optional<CalendarEvent>& editing) const;
    void split(std::vector<Series>& series, size_t index, const QDateTime& at) const;

    Clock& m_clock;
    CalendarMath m_calendar;
    CalendarAccess m_access = CalendarAccess::notDetermined;
    CalendarAccess m_reminderAccess = CalendarAccess::notDetermined;
    std::vector<Series> m_series;
    std::shared_ptr<const std::vector<Series>> m_snapshot; // what reads expand; none after a change
    const QList<CalendarInfo> m_calendarList;
    QList<CalendarReminder> m_reminders;
    const QList<CalendarInfo> m_lists;
    std::vector<Series> m_onServer;
    int m_accountRefreshes = 0;
    std::vector<TimerHandle> m_arrivals;
};

} // namespace brindlet
