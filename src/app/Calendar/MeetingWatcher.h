#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/MeetingStatus.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Timers/TimerHandle.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class AppShell;
class CalendarService;
class Clock;
class EventReminderController;
class SettingsStore;
class SleepMonitor;

// Keeps the meeting named in the status item current and brings up the join reminder at its
// moments: every 15 seconds, 0.1 s after each reminder moment, on every change of the calendar
// service or the meeting settings; refreshes the service on waking and at local midnight.
// Main thread only.
class MeetingWatcher : public QObject {
    Q_OBJECT

public:
    struct Services {
        AppShell& shell;
        SettingsStore& settings;
        CalendarService& service;
        Clock& clock;
        SleepMonitor* sleep = nullptr; // none: waking is not noticed
    };

    static constexpr double tickSeconds = 15;
    static constexpr double refreshSeconds = 300;
    static constexpr double scheduleWithin = 900;
    static constexpr int maxTitle = 24;

    MeetingWatcher(Services services, std::unique_ptr<EventReminderController> reminder,
                   std::function<CalendarMath()> calendar = {});
    ~MeetingWatcher() override;

    void start();
    void update();
    // Takes the named meeting out of the status item until the next start.
    void hideShown();

    const std::optional<MeetingStatus::Shown>& shown() const { return m_shown; }
    // The event of the named meeting when it has a call link.
    std::optional<CalendarEvent> joinableMeeting() const;
    MeetingStatus::Preferences preferences() const;
    EventReminderController& reminder() const { return *m_reminder; }
    bool reminderScheduled() const { return bool(m_dueTimer); }

    // The clock of the meeting rules and the calendar column.
    std::function<QDateTime()> now;

signals:
    // The status item's text, or nothing when no meeting is named.
    void statusChanged(const std::optional<QString>& text);

private:
    void tick();
    void scheduleNextReminder(const QList<MeetingCandidate>& candidates, const QDateTime& t);
    void scheduleMidnight();
    QColor tint(const CalendarEvent& event) const;

    Services m_services;
    std::unique_ptr<EventReminderController> m_reminder;
    std::function<CalendarMath()> m_calendar;
    TimerHandle m_timer;
    TimerHandle m_dueTimer;
    TimerHandle m_midnight;
    SettingsObservation m_settingsObservation;
    std::optional<MeetingStatus::Shown> m_shown;
    QSet<QString> m_dismissed;
    QSet<QString> m_hiddenFromMenuBar;
    double m_lastRefresh;
};

} // namespace brindlet
