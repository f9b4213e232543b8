/*
 * Caches what the calendar source returns and passes reads, writes and hand-offs between it and
 * the rest of the app. A refresh reads calendars, reminder lists, the default list and the coming
 * events one after another into a shared Loading, then publishes them together, calls the
 * listeners, emits the signal and finishes waiting access promises. A generation number lets a
 * newer refresh make an older one's answers fall away. Writes go to the source first; a successful
 * one is recorded and, for events, starts a refresh. Opening and joining go through optional
 * callbacks.
 */
#include "app/Calendar/CalendarService.h"

#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QFutureWatcher>
#include <QRegularExpression>

namespace brindlet {

namespace {

// Runs `next` on the context's thread once the future has its result.
template <typename T, typename Next> void whenReady(QFuture<T> future, QObject* context, Next next) {
    // The context owns the watcher, so if the context is destroyed first, the watcher goes with it
    // and `next` never runs on a dead object.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context,
                     [watcher, next = std::move(next)]() mutable {
                         // The watcher is still emitting its signal here, so it is deleted from
                         // the event loop and can still be read below.
                         watcher->deleteLater();
                         // A cancelled future may hold no result to read, so `next` is not called
                         // for it.
                         if (!watcher->isCanceled())
                             next(watcher->result());
                     });
    // Set after connecting, so that a future that finishes early, or has already finished, is not
    // missed.
    watcher->setFuture(std::move(future));
}

} // namespace

// What one refresh has read so far. The chained callbacks share it, and nothing in it reaches the
// members until the events have come too.
struct CalendarService::Loading {
    quint64 generation = 0;
    QList<CalendarInfo> calendars;
    QList<CalendarInfo> reminderLists;
    std::optional<QString> defaultReminderList;
};

// An empty `now` or `calendar` falls back to the system clock and the current calendar. Access is
// read here already, so both getters answer before the first refresh.
CalendarService::CalendarService(CalendarSource& source, SettingsStore& settings, Callbacks callbacks,
                                 std::function<QDateTime()> now, std::function<CalendarMath()> calendar)
    : m_source(source), m_settings(settings), m_callbacks(std::move(callbacks)),
      m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); }),
      m_calendar(calendar ? std::move(calendar) : [] { return CalendarMath::current(); }),
      m_access(source.access()), m_reminderAccess(source.reminderAccess()) {}

// The source is only referenced, so its callback is cleared before this object goes. The promises
// still waiting are finished, so that no caller waits for a refresh that can no longer end.
CalendarService::~CalendarService() {
    m_source.setOnChange({});
    for (const auto& promise : m_waiting)
        promise->finish();
}

void CalendarService::start() {
    QPointer<CalendarService> self(this);
    // The source keeps this callback, so it holds a guarded pointer instead of a bare `this`.
    m_source.setOnChange([self] {
        if (self)
            self->refresh();
    });
}

void CalendarService::refresh() {
    auto loading = std::make_shared<Loading>();
    // Takes over from any refresh under way: if run 4 is still reading, this one becomes 5, and
    // each answer for run 4 finds 4 != 5 and returns. Promises waiting for run 4 stay in m_waiting
    // and finish with run 5.
    loading->generation = ++m_generation;
    m_refreshing = true;
    m_access = m_source.access();
    m_reminderAccess = m_source.reminderAccess();
    const auto current = [this, loading] { return loading->generation == m_generation; };

    // Each read starts only when the one before has answered, and each answer checks the
    // generation again, since another refresh may have begun in between.
    whenReady(m_source.calendars(), this, [this, loading, current](const QList<CalendarInfo>& calendars) {
        if (!current())
            return;
        loading->calendars = calendars;
        whenReady(m_source.reminderLists(), this, [this, loading, current](const QList<CalendarInfo>& lists) {
            if (!current())
                return;
            loading->reminderLists = lists;
            whenReady(m_source.defaultReminderList(), this,
                      [this, loading, current](const std::optional<QString>& defaultList) {
                          if (!current())
                              return;
                          loading->defaultReminderList = defaultList;
                          finishRefresh(loading);
                      });
        });
    });
}

void CalendarService::finishRefresh(const std::shared_ptr<Loading>& loading) {
    // The last read of a refresh, asked for only when the three lists are in.
    const CalendarMath calendar = m_calendar();
    const QDateTime start = calendar.startOfDay(m_now());
    // Calendar days rather than hours, so a clock change keeps the end at a day's start: on
    // October 25 the range runs from the 25th to the start of the 27th. If that gives no valid
    // time, two days of 86400 seconds, 172800, stand in.
    QDateTime end = calendar.addDays(start, 2);
    if (!end.isValid())
        end = start.addSecs(172800);
    const quint64 generation = loading->generation;
    whenReady(m_source.events(start, end), this,
              [this, loading, generation](const QList<CalendarEvent>& events) {
                  if (generation != m_generation)
                      return;
                  qCDebug(Log::calendar()) << "calendars read:" << loading->calendars.size() << "with"
                                           << events.size() << "events soon";
                  // All five members change in one go, without returning to the event loop, so
                  // readers on this thread never see new calendars beside old events.
                  m_calendars = loading->calendars;
                  m_reminderLists = loading->reminderLists;
                  m_defaultReminderList = loading->defaultReminderList;
                  m_soon = events;
                  // Cleared before the listeners run, so they find the refresh finished and the
                  // new data in place.
                  m_refreshing = false;
                  // A listener may add another or refresh again.
                  const auto listeners = m_listeners;
                  for (const auto& [id, listener] : listeners)
                      listener();
                  emit refreshed();
                  // The list is emptied before the promises finish, so one added while they finish
                  // belongs to the next refresh.
                  for (const auto& promise : std::exchange(m_waiting, {}))
                      promise->finish();
              });
}

QUuid CalendarService::addListener(std::function<void()> listener) {
    const QUuid id = QUuid::createUuid();
    m_listeners.emplace(id, std::move(listener));
    return id;
}

QFuture<void> CalendarService::requestAccess() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    whenReady(m_source.requestAccess(), this, [this, promise](CalendarAccess access) {
        m_access = access;
        record(QStringLiteral("calendar.access"),
               {{QStringLiteral("granted"),
                 access == CalendarAccess::fullAccess ? QStringLiteral("yes") : QStringLiteral("no")}});
        // Queued only after the answer and just before refresh(), so a refresh begun before the
        // answer cannot finish this promise with data read under the old access.
        m_waiting.push_back(promise);
        refresh();
    });
    return promise->future();
}

QFuture<void> CalendarService::requestReminderAccess() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    whenReady(m_source.requestReminderAccess(), this, [this, promise](CalendarAccess access) {
        m_reminderAccess = access;
        record(QStringLiteral("calendar.reminderAccess"),
               {{QStringLiteral("granted"),
                 access == CalendarAccess::fullAccess ? QStringLiteral("yes") : QStringLiteral("no")}});
        m_waiting.push_back(promise);
        refresh();
    });
    return promise->future();
}

// Shared path of the writes below. The returned future carries the source's result unchanged,
// whether it succeeded or failed.
QFuture<CalendarResult> CalendarService::recordOnSuccess(QFuture<CalendarResult> write, QString event,
                                                         bool refreshes) {
    auto promise = std::make_shared<QPromise<CalendarResult>>();
    promise->start();
    whenReady(std::move(write), this, [this, promise, event, refreshes](const CalendarResult& result) {
        // A refused write is the caller's to show: nothing is recorded or refreshed for it.
        if (result) {
            record(event);
            // Reminder writes pass false: the cache holds reminder lists but no reminders, so
            // there is nothing to read again.
            if (refreshes)
                refresh();
        }
        // The caller hears now, while the refresh is only starting, so soon() may still hold the
        // old events at this point.
        promise->addResult(result);
        promise->finish();
    });
    return promise->future();
}

QFuture<CalendarResult> CalendarService::saveEvent(const EventDraft& draft,
                                                   const std::optional<CalendarEvent>& editing,
                                                   EditSpan span) {
    return recordOnSuccess(
        m_source.saveEvent(draft, editing, span),
        editing ? QStringLiteral("calendar.eventChanged") : QStringLiteral("calendar.eventCreated"), true);
}

QFuture<CalendarResult> CalendarService::deleteEvent(const CalendarEvent& event, EditSpan span) {
    return recordOnSuccess(m_source.deleteEvent(event, span), QStringLiteral("calendar.eventDeleted"), true);
}

QFuture<CalendarResult> CalendarService::saveReminder(const ReminderDraft& draft,
                                                      const std::optional<CalendarReminder>& editing) {
    return recordOnSuccess(m_source.saveReminder(draft, editing),
                           editing ? QStringLiteral("calendar.reminderChanged")
                                   : QStringLiteral("calendar.reminderCreated"),
                           false);
}

QFuture<CalendarResult> CalendarService::setCompleted(const CalendarReminder& reminder, bool completed) {
    return recordOnSuccess(m_source.setCompleted(reminder, completed),
                           QStringLiteral("calendar.reminderCompleted"), false);
}

QFuture<CalendarResult> CalendarService::deleteReminder(const CalendarReminder& reminder) {
    return recordOnSuccess(m_source.deleteReminder(reminder), QStringLiteral("calendar.reminderDeleted"),
                           false);
}

void CalendarService::refreshAccounts() {
    // Without full access nothing happens, and no usage is recorded either.
    if (m_access != CalendarAccess::fullAccess)
        return;
    m_source.refreshAccounts();
    record(QStringLiteral("calendar.refresh"));
    refresh();
}

// Searches the cache only, so an unknown id, or a call before the first refresh has finished,
// gives nullopt.
std::optional<CalendarInfo> CalendarService::calendar(const QString& id) const {
    for (const CalendarInfo& info : m_calendars)
        if (info.id == id)
            return info;
    return std::nullopt;
}

std::optional<QString> CalendarService::chosenApplication(const QString& stored) {
    // Anchored at both ends: "my-app.desktop" matches, while ".hidden", "a/b" and "a b" do not.
    static const QRegularExpression desktopID(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    // An empty string is a valid choice, the default application, and differs from nullopt, which
    // means the stored value is unusable.
    if (stored.isEmpty())
        return QString();
    if (!desktopID.match(stored).hasMatch())
        return std::nullopt;
    return stored;
}

bool CalendarService::openChosenApplication() {
    const QString stored = m_settings.value(Setting::calendarOpenWith());
    // With no openApplication callback set, the application counts as opened, so the callers still
    // step aside.
    if (const auto application = chosenApplication(stored))
        return !m_callbacks.openApplication || m_callbacks.openApplication(*application);
    qCWarning(Log::calendar()) << "calendar.openWith is no desktop-entry id; nothing opened";
    return true;
}

void CalendarService::openInCalendarApp(const std::optional<CalendarEvent>&, const QDateTime&) {
    // When nothing opened, the hand-off tells the user and the calendar stays in sight.
    if (openChosenApplication() && m_callbacks.stepAside)
        m_callbacks.stepAside();
}

void CalendarService::openForInvitees(const CalendarEvent&) {
    record(QStringLiteral("calendar.invitees"));
    // When nothing opened, the hand-off tells the user and the calendar stays in sight.
    if (openChosenApplication() && m_callbacks.stepAside)
        m_callbacks.stepAside();
}

// The use is recorded before the link is opened, so a failed attempt is counted too. Without an
// openURLs callback the link counts as opened; when the callback answers false, the calendar
// stays.
void CalendarService::join(const QUrl& callLink) {
    record(QStringLiteral("calendar.join"));
    bool opened = true;
    if (m_callbacks.openURLs)
        opened = m_callbacks.openURLs({callLink});
    if (opened && m_callbacks.stepAside)
        m_callbacks.stepAside();
}

void CalendarService::record(const QString& event, const UsageLog::Fields& fields) {
    if (m_callbacks.recordUsage)
        m_callbacks.recordUsage(event, fields);
}

} // namespace brindlet
