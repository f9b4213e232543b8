/*
 * Chooses the meeting named in the menu bar and decides when the join card is shown. Changes in
 * the service or the settings, the repeating tick, the due timer and the card's own buttons all
 * lead to update(), which works both out afresh from the service's soon() list and sets the timer
 * for the next reminder moment. Waking, midnight and a longer interval refresh the service itself.
 * Dismissed cards and meetings hidden from the menu bar are kept in separate sets, so hiding a
 * name does not silence its card.
 */
#include "app/Calendar/MeetingWatcher.h"

#include "app/Calendar/CalendarService.h"
#include "app/Calendar/EventReminderController.h"
#include "app/Environment/AppShell.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Power/SleepMonitor.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace brindlet {

namespace {

MeetingCandidate candidate(const CalendarEvent& event) {
    const auto link = event.callLink();
    // The values are matched by position, so their order must follow MeetingCandidate.
    return {event.eventID,
            event.title,
            event.start,
            event.end,
            event.isAllDay,
            event.isDeclined,
            link ? std::optional<QUrl>(link->url) : std::nullopt,
            event.calendarID};
}

QSet<QString> setOf(const QStringList& list) {
    return QSet<QString>(list.cbegin(), list.cend());
}

} // namespace

MeetingWatcher::MeetingWatcher(Services services, std::unique_ptr<EventReminderController> reminder,
                               std::function<CalendarMath()> calendar)
    : now([] { return QDateTime::currentDateTimeUtc(); }), m_services(services),
      m_reminder(std::move(reminder)),
      m_calendar(calendar ? std::move(calendar) : [] { return CalendarMath::current(); }),
      m_lastRefresh(services.clock.now()) {
    // The key goes into m_dismissed before update(), which hands that set to the choice of the
    // next reminder. Joining stores the key made without naming a moment, dismissing the key for
    // the moment that was shown.
    connect(m_reminder.get(), &EventReminderController::joinRequested, this,
            [this](const CalendarEvent& event) {
                m_dismissed.insert(MeetingStatus::reminderKey(candidate(event)));
                if (const auto link = event.callLink())
                    m_services.service.join(link->url);
                update();
            });
    connect(m_reminder.get(), &EventReminderController::dismissed, this,
            [this](const CalendarEvent& event, MeetingStatus::ReminderMoment moment) {
                m_dismissed.insert(MeetingStatus::reminderKey(candidate(event), moment));
                update();
            });
}

MeetingWatcher::~MeetingWatcher() = default;

void MeetingWatcher::start() {
    // The service, the settings and the clock hold these callbacks, which might outlive this
    // object; the QPointer turns null once it is destroyed.
    QPointer<MeetingWatcher> self(this);
    m_services.service.addListener([self] {
        if (self)
            self->update();
    });
    // These are the settings that update() and preferences() read. One that is read there but
    // missing here would take effect only at the next tick.
    m_settingsObservation = m_services.settings.observe(
        QList<AnySettingKey>{Setting::calendarMenuBar().erased(), Setting::calendarMenuBarLead().erased(),
                             Setting::calendarMenuBarOnlyCalls().erased(),
                             Setting::calendarMenuBarCalendars().erased(),
                             Setting::calendarJoinReminder().erased(), Setting::calendarHidden().erased()},
        [self](const QString&) {
            if (self)
                self->update();
        });
    m_timer = m_services.clock.schedule(tickSeconds, true, 2.0, [self] {
        if (self)
            self->tick();
    });
    if (m_services.sleep)
        connect(m_services.sleep, &SleepMonitor::woke, this, [this] { m_services.service.refresh(); });
    scheduleMidnight();
}

// Refreshes at the start of the next day and then sets itself again. The calendar works out that
// day's start, because a day can last 23 or 25 hours when the clocks change. At 22:00 on a plain
// day the wait is 7200 seconds; half a second before midnight it is raised to 1.
void MeetingWatcher::scheduleMidnight() {
    const CalendarMath calendar = m_calendar();
    const QDateTime t = now();
    const QDateTime midnight = calendar.startOfDay(calendar.addDays(calendar.startOfDay(t), 1));
    const double seconds = std::max(1.0, static_cast<double>(t.msecsTo(midnight)) / 1000.0);
    QPointer<MeetingWatcher> self(this);
    m_midnight = m_services.clock.schedule(seconds, false, 0, [self] {
        if (!self)
            return;
        self->m_services.service.refresh();
        self->scheduleMidnight();
    });
}

// update() runs on each tick even without a refresh, since the passing of time alone can change
// the shown text or make a card due.
void MeetingWatcher::tick() {
    const double current = m_services.clock.now();
    if (current - m_lastRefresh > refreshSeconds) {
        m_lastRefresh = current;
        m_services.service.refresh();
    }
    update();
}

// Calendars chosen for the menu bar win, and hidden ones are then not considered. With none
// chosen, all but the hidden ones count: of A, B and C with B hidden, A and C remain. While the
// service has no calendars yet, the field keeps its default.
MeetingStatus::Preferences MeetingWatcher::preferences() const {
    const SettingsStore& settings = m_services.settings;
    const QSet<QString> chosen = setOf(settings.value(Setting::calendarMenuBarCalendars()));
    const QSet<QString> hidden = setOf(settings.value(Setting::calendarHidden()));
    MeetingStatus::Preferences preferences;
    preferences.leadMinutes = static_cast<int>(settings.value(Setting::calendarMenuBarLead()));
    preferences.onlyWithCallLink = settings.value(Setting::calendarMenuBarOnlyCalls());
    if (!chosen.isEmpty()) {
        preferences.calendars = chosen;
    } else if (!m_services.service.calendars().isEmpty()) {
        QSet<QString> visible;
        for (const CalendarInfo& info : m_services.service.calendars())
            if (!hidden.contains(info.id))
                visible.insert(info.id);
        preferences.calendars = visible;
    }
    return preferences;
}

QColor MeetingWatcher::tint(const CalendarEvent& event) const {
    // Needs at least three colour components and ignores a fourth, so the tint is opaque;
    // otherwise the palette's highlight colour is used.
    if (const auto info = m_services.service.calendar(event.calendarID); info && info->color.size() >= 3)
        return QColor::fromRgbF(float(info->color[0]), float(info->color[1]), float(info->color[2]), 1.0f);
    return QGuiApplication::palette().color(QPalette::Highlight);
}

void MeetingWatcher::update() {
    QList<MeetingCandidate> candidates;
    for (const CalendarEvent& event : m_services.service.soon())
        candidates.append(candidate(event));
    // One reading of the time serves the whole pass, so the status, the card and the next timer
    // agree.
    const QDateTime t = now();
    const MeetingStatus::Preferences wanted = preferences();

    // Only the menu bar gets this filtered list; the reminder below uses all candidates.
    QList<MeetingCandidate> named;
    for (const MeetingCandidate& one : candidates)
        if (!m_hiddenFromMenuBar.contains(MeetingStatus::reminderKey(one)))
            named.append(one);
    // With the setting off, m_shown is emptied, which also makes hideShown() and joinableMeeting()
    // come back empty-handed.
    if (m_services.settings.value(Setting::calendarMenuBar()))
        m_shown = MeetingStatus::current(named, t, wanted, m_calendar());
    else
        m_shown.reset();
    emit statusChanged(m_shown ? std::optional<QString>(MeetingStatus::text(*m_shown, maxTitle))
                               : std::nullopt);

    bool showing = false;
    // The card needs the full event, so the chosen candidate is traced back to it. Both id and
    // start must match, so that an entry with the same id at another time is not taken. If none
    // matches, the card is hidden.
    if (m_services.settings.value(Setting::calendarJoinReminder()))
        if (const auto due = MeetingStatus::reminder(candidates, t, wanted, m_dismissed))
            for (const CalendarEvent& event : m_services.service.soon())
                if (event.eventID == due->id && event.start == due->start) {
                    m_reminder->show(event, MeetingStatus::moment(*due, t), tint(event));
                    showing = true;
                    break;
                }
    if (!showing)
        m_reminder->hide();
    scheduleNextReminder(candidates, t);
}

void MeetingWatcher::scheduleNextReminder(const QList<MeetingCandidate>& candidates, const QDateTime& t) {
    // The old timer goes first, so at most one is pending and none is left when the reminder is
    // switched off.
    m_dueTimer.stop();
    m_dueTimer = {};
    if (!m_services.settings.value(Setting::calendarJoinReminder()))
        return;
    std::optional<QDateTime> next;
    for (const MeetingCandidate& one : candidates) {
        if (one.isAllDay || one.isDeclined)
            continue;
        // Each meeting has two moments: one reminderLead seconds before its start, and the start
        // itself. Only moments strictly after t count, so at exactly 10:00 a meeting starting at
        // 10:00 has none left.
        for (const QDateTime& moment :
             {one.start.addMSecs(qint64(-MeetingStatus::reminderLead * 1000)), one.start})
            if (moment > t && (!next || moment < *next))
                next = moment;
    }
    if (!next)
        return;
    const double seconds = static_cast<double>(t.msecsTo(*next)) / 1000.0;
    // Moments further off need no timer yet: the repeating tick calls update(), which comes back
    // here when they are closer.
    if (seconds >= scheduleWithin)
        return;
    QPointer<MeetingWatcher> self(this);
    // The extra 0.1 second makes the timer fire just after the moment, so that update() finds it
    // reached: 30 seconds away becomes 30.1.
    m_dueTimer = m_services.clock.schedule(seconds + 0.1, false, 0, [self] {
        if (self)
            self->update();
    });
}

void MeetingWatcher::hideShown() {
    if (!m_shown)
        return;
    // update() below then picks from the remaining meetings, so another one may take its place.
    m_hiddenFromMenuBar.insert(MeetingStatus::reminderKey(m_shown->meeting));
    m_services.shell.usage(QStringLiteral("calendar.meetingHidden"));
    update();
}

std::optional<CalendarEvent> MeetingWatcher::joinableMeeting() const {
    if (!m_shown || !m_shown->meeting.callLink)
        return std::nullopt;
    // m_shown holds only a candidate from the last update, so the event is looked up again; the
    // result is empty if the service no longer lists it.
    for (const CalendarEvent& event : m_services.service.soon())
        if (event.eventID == m_shown->meeting.id && event.start == m_shown->meeting.start)
            return event;
    return std::nullopt;
}

} // namespace brindlet
