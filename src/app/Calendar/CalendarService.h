#pragma once

#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/CalendarSource.h"
#include "core/Storage/UsageLog.h"

#include <QObject>
#include <QPromise>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace brindlet {

class SettingsStore;

// The one way to the calendar store: a cache of calendars, reminder lists and the events of today
// and tomorrow, the writes (each successful one recorded and, for events, followed by a refresh),
// opening the calendar application and joining meetings. Main thread only.
class CalendarService : public QObject {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const QString& event, const UsageLog::Fields& fields)> recordUsage;
        // Each answers whether anything opened.
        std::function<bool(const QList<QUrl>&)> openURLs;
        // Starts the installed application of a desktop-entry id; "" is the default application
        // for calendars.
        std::function<bool(const QString& desktopID)> openApplication;
        std::function<void()> stepAside;
    };

    CalendarService(CalendarSource& source, SettingsStore& settings, Callbacks callbacks,
                    std::function<QDateTime()> now = {}, std::function<CalendarMath()> calendar = {});
    ~CalendarService() override;

    CalendarSource& source() const { return m_source; }

    // Has the source's changes refresh the service.
    void start();
    // Drops the refresh under way and starts another; listeners hear when it has finished.
    void refresh();
    QUuid addListener(std::function<void()> listener);

    // Finish once the refresh started after the answer has finished.
    QFuture<void> requestAccess();
    QFuture<void> requestReminderAccess();

    QFuture<CalendarResult> saveEvent(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                      EditSpan span);
    QFuture<CalendarResult> deleteEvent(const CalendarEvent& event, EditSpan span);
    QFuture<CalendarResult> saveReminder(const ReminderDraft& draft,
                                         const std::optional<CalendarReminder>& editing);
    QFuture<CalendarResult> setCompleted(const CalendarReminder& reminder, bool completed);
    QFuture<CalendarResult> deleteReminder(const CalendarReminder& reminder);

    void refreshAccounts();
    std::optional<CalendarInfo> calendar(const QString& id) const;

    // Opens the calendar application chosen in "calendar.openWith"; no link shows one event, so
    // the event and the day only say what was asked.
    void openInCalendarApp(const std::optional<CalendarEvent>& event, const QDateTime& day);
    void openForInvitees(const CalendarEvent& event);
    void join(const QUrl& callLink);

    const QList<CalendarInfo>& calendars() const { return m_calendars; }
    // A refresh is under way: the calendars it reads are not known yet.
    bool isRefreshing() const { return m_refreshing; }
    CalendarAccess access() const { return m_access; }
    CalendarAccess reminderAccess() const { return m_reminderAccess; }
    const QList<CalendarInfo>& reminderLists() const { return m_reminderLists; }
    const std::optional<QString>& defaultReminderList() const { return m_defaultReminderList; }
    // The occurrences from the start of today to the start of the day after tomorrow.
    const QList<CalendarEvent>& soon() const { return m_soon; }

    // The application chosen in "calendar.openWith" when it is a usable desktop-entry id: letters,
    // digits, ".", "_" and "-", not beginning with "."; "" for the default application.
    static std::optional<QString> chosenApplication(const QString& stored);

signals:
    // After every completed refresh, after the listeners.
    void refreshed();

private:
    struct Loading;
    void finishRefresh(const std::shared_ptr<Loading>& loading);
    QFuture<CalendarResult> recordOnSuccess(QFuture<CalendarResult> write, QString event, bool refreshes);
    void record(const QString& event, const UsageLog::Fields& fields = {});
    bool openChosenApplication();

    CalendarSource& m_source;
    SettingsStore& m_settings;
    const Callbacks m_callbacks;
    const std::function<QDateTime()> m_now;
    const std::function<CalendarMath()> m_calendar;

    QList<CalendarInfo> m_calendars;
    CalendarAccess m_access;
    CalendarAccess m_reminderAccess;
    QList<CalendarInfo> m_reminderLists;
    std::optional<QString> m_defaultReminderList;
    QList<CalendarEvent> m_soon;
    std::map<QUuid, std::function<void()>> m_listeners;
    quint64 m_generation = 0;
    bool m_refreshing = false;
    std::vector<std::shared_ptr<QPromise<void>>> m_waiting; // for the refresh under way
};

} // namespace brindlet
