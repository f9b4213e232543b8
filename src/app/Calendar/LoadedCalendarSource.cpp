/*
 * Stands in for a calendar source that is created on the first pass of the event loop. Until
 * make() has run, pass() and refreshAccounts() queue their work in m_waiting, and access reads as
 * undetermined. make() creates the source and replays the queue in order; from then on calls go
 * straight through, or get their fallback answer if there is no source.
 */
#include "app/Calendar/LoadedCalendarSource.h"

#include "app/System/Modules.h"
#include "core/Await.h"

#include <QPromise>
#include <QTimer>

namespace brindlet {

namespace {

// Finishes the promise with the future's result; a cancelled future leaves it to be cancelled
// when it goes.
template <typename T> void forward(QFuture<T> answer, std::shared_ptr<QPromise<T>> promise) {
    // Sync runs the continuation right where the answer completes, without a trip through a thread
    // pool. The lambda's copy of the pointer keeps the promise alive until then.
    answer.then(QtFuture::Launch::Sync, [promise](QFuture<T> done) {
        // A future can finish without a result, and result() may be read only when there is one.
        if (done.resultCount() > 0)
            promise->addResult(done.result());
        promise->finish();
    });
}

} // namespace

LoadedCalendarSource::LoadedCalendarSource(Make make, QObject* parent)
    : QObject(parent), m_make(std::move(make)) {
    // Bound to this object, so the timer does nothing if the object is destroyed first.
    QTimer::singleShot(0, this, &LoadedCalendarSource::make);
}

LoadedCalendarSource::~LoadedCalendarSource() = default;

std::unique_ptr<CalendarSource> LoadedCalendarSource::loadStoreModule(const QString& dataFolder) {
    using NewSource = CalendarSource* (*)(const QString&);
    // The cast is unchecked: the module's function must have exactly this signature. The
    // unique_ptr takes over the source it returns.
    const auto newSource = reinterpret_cast<NewSource>(
        moduleEntry(QStringLiteral(BRINDLET_CALENDAR_MODULE_NAME), "brindletNewCalendarSource"));
    return std::unique_ptr<CalendarSource>(newSource ? newSource(dataFolder) : nullptr);
}

// m_made is set before the queue is replayed, so a call made during the replay goes directly to
// the source. The queue is replayed without a source too, which is how waiting callers get their
// fallback answers. Access then reads as denied rather than undetermined, so listeners are
// notified in that case as well.
void LoadedCalendarSource::make() {
    if (m_made)
        return;
    m_source = m_make();
    m_made = true;
    if (m_source)
        m_source->setOnChange([this] { notifyChange(); });
    for (const auto& call : std::exchange(m_waiting, {}))
        call();
    // Access was read as undetermined until now; a source that knows it already says so.
    if (access() != CalendarAccess::notDetermined || reminderAccess() != CalendarAccess::notDetermined)
        notifyChange();
}

// Three states: undetermined before make(), the source's own answer after it, and denied if no
// source could be made.
CalendarAccess LoadedCalendarSource::accessOf(CalendarAccess (CalendarSource::*ask)() const) const {
    if (!m_made)
        return CalendarAccess::notDetermined;
    return m_source ? (m_source.get()->*ask)() : CalendarAccess::denied;
}

template <typename T>
QFuture<T> LoadedCalendarSource::pass(std::function<QFuture<T>(CalendarSource&)> call, T missing) {
    if (m_made)
        return m_source ? call(*m_source) : readyFuture(std::move(missing));
    // The promise is shared because std::function needs a copyable closure and QPromise can only
    // be moved.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    // The source is looked up when the closure runs, not when it is queued. If this object goes
    // before make(), the queue and its promises go with it, and the waiting futures end up
    // cancelled.
    m_waiting.append([this, call = std::move(call), missing = std::move(missing), promise] {
        forward(m_source ? call(*m_source) : readyFuture(missing), promise);
    });
    return promise->future();
}

// All changes to events and reminders share this one fallback, so without a source they fail with
// a message instead of seeming to succeed.
QFuture<CalendarResult>
LoadedCalendarSource::write(std::function<QFuture<CalendarResult>(CalendarSource&)> call) {
    //: Calendar: error on saving, deleting or completing when the calendars cannot be reached at all
    return pass<CalendarResult>(std::move(call),
                                std::unexpected(CalendarError{tr("The calendars are unavailable.")}));
}

CalendarAccess LoadedCalendarSource::access() const {
    return accessOf(&CalendarSource::access);
}

QFuture<CalendarAccess> LoadedCalendarSource::requestAccess() {
    return pass<CalendarAccess>([](CalendarSource& s) { return s.requestAccess(); }, CalendarAccess::denied);
}

QFuture<QList<CalendarInfo>> LoadedCalendarSource::calendars() {
    return pass<QList<CalendarInfo>>([](CalendarSource& s) { return s.calendars(); }, {});
}

QFuture<QList<CalendarEvent>> LoadedCalendarSource::events(const QDateTime& from, const QDateTime& to) {
    // The dates are captured by value because a queued call may run after the caller's arguments
    // are gone; the other calls with arguments do the same.
    return pass<QList<CalendarEvent>>([from, to](CalendarSource& s) { return s.events(from, to); }, {});
}

QFuture<CalendarResult> LoadedCalendarSource::saveEvent(const EventDraft& draft,
                                                        const std::optional<CalendarEvent>& editing,
                                                        EditSpan span) {
    return write([draft, editing, span](CalendarSource& s) { return s.saveEvent(draft, editing, span); });
}

QFuture<CalendarResult> LoadedCalendarSource::deleteEvent(const CalendarEvent& event, EditSpan span) {
    return write([event, span](CalendarSource& s) { return s.deleteEvent(event, span); });
}

CalendarAccess LoadedCalendarSource::reminderAccess() const {
    return accessOf(&CalendarSource::reminderAccess);
}

QFuture<CalendarAccess> LoadedCalendarSource::requestReminderAccess() {
    return pass<CalendarAccess>([](CalendarSource& s) { return s.requestReminderAccess(); },
                                CalendarAccess::denied);
}

QFuture<QList<CalendarInfo>> LoadedCalendarSource::reminderLists() {
    return pass<QList<CalendarInfo>>([](CalendarSource& s) { return s.reminderLists(); }, {});
}

QFuture<std::optional<QString>> LoadedCalendarSource::defaultReminderList() {
    return pass<std::optional<QString>>([](CalendarSource& s) { return s.defaultReminderList(); },
                                        std::nullopt);
}

QFuture<QList<CalendarReminder>> LoadedCalendarSource::reminders(const QDateTime& from, const QDateTime& to) {
    return pass<QList<CalendarReminder>>([from, to](CalendarSource& s) { return s.reminders(from, to); }, {});
}

QFuture<CalendarResult> LoadedCalendarSource::saveReminder(const ReminderDraft& draft,
                                                           const std::optional<CalendarReminder>& editing) {
    return write([draft, editing](CalendarSource& s) { return s.saveReminder(draft, editing); });
}

QFuture<CalendarResult> LoadedCalendarSource::setCompleted(const CalendarReminder& reminder, bool completed) {
    return write([reminder, completed](CalendarSource& s) { return s.setCompleted(reminder, completed); });
}

QFuture<CalendarResult> LoadedCalendarSource::deleteReminder(const CalendarReminder& reminder) {
    return write([reminder](CalendarSource& s) { return s.deleteReminder(reminder); });
}

// There is no answer to deliver, so this does without pass() and a promise, but it uses the same
// queue and so keeps its place among the waiting calls.
void LoadedCalendarSource::refreshAccounts() {
    if (m_made) {
        if (m_source)
            m_source->refreshAccounts();
        return;
    }
    m_waiting.append([this] {
        if (m_source)
            m_source->refreshAccounts();
    });
}

} // namespace brindlet
