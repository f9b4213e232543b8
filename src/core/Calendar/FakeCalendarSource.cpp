/*
 * Keeps events and reminders in memory and answers through futures. Events are stored as series
 * and become single occurrences only on reading: events gives a shared snapshot to a worker, where
 * expand walks each series and sorts what it finds. Whatever changes m_series drops the snapshot
 * and then notifies, so the next read sees the new state while a running one finishes on the old.
 * Edits find the series by id, check that the occurrence shown still belongs to it, then replace,
 * except or split it. Reminders are stored singly and are not expanded.
 */
#include "core/Calendar/FakeCalendarSource.h"

#include "core/Timers/Clock.h"

#include <QCoreApplication>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

namespace {

QList<CalendarInfo> fixedCalendars() {
    const QString online = QStringLiteral("Online");
    return {
        {QStringLiteral("work"), QStringLiteral("Work"), {0.2, 0.47, 0.96}, online, true},
        {QStringLiteral("home"), QStringLiteral("Home"), {0.2, 0.72, 0.36}, online, true},
        {QStringLiteral("holidays"),
         QStringLiteral("Holidays"),
         {0.93, 0.27, 0.27},
         QStringLiteral("Subscribed"),
         false},
    };
}

// Two lists share a title, so a list has to be told apart by its id.
QList<CalendarInfo> fixedLists() {
    const QString online = QStringLiteral("Online");
    return {
        {QStringLiteral("reminders"), QStringLiteral("Reminders"), {0.96, 0.55, 0.12}, online, true},
        {QStringLiteral("shopping"), QStringLiteral("Shopping"), {0.62, 0.36, 0.86}, online, true},
        {QStringLiteral("shopping-mac"),
         QStringLiteral("Shopping"),
         {0.36, 0.62, 0.86},
         QStringLiteral("On This Computer"),
         true},
    };
}

template <typename T> QFuture<T> ready(T value) {
    return QtFuture::makeReadyFuture(std::move(value));
}

// A refusal is a finished future holding an error value, so callers receive it the same way as a
// success.
QFuture<CalendarResult> refused(const QString& description) {
    return ready(CalendarResult(std::unexpected(CalendarError{description})));
}

QFuture<CalendarResult> done() {
    return ready(CalendarResult());
}

QString eventGone() {
    //: Calendar: error on saving, moving, duplicating or deleting an event that was deleted or moved
    //: elsewhere
    return QCoreApplication::translate("FakeCalendarSource", "The event is gone.");
}

QString newID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Whether the occurrence the user acted on still belongs to the series.
bool occurs(const FakeCalendarSource::Series& series, const CalendarEvent& shown) {
    // An event shown as single is accepted even if its start has changed since. One shown as
    // repeating, whose series has become single, must still match the one start that is left.
    if (series.rule == RepeatRule::never)
        return !shown.isRepeating || shown.start == series.start;
    return shown.start >= series.start && !series.exceptions.contains(shown.start.toMSecsSinceEpoch()) &&
           (!series.until || shown.start <= *series.until);
}

// The start of step n, counted from the first start in the calendar's time zone (`localStart`).
QDateTime step(RepeatRule rule, const QDateTime& localStart, int count) {
    switch (rule) {
    // Weekdays advance day by day as well; occurrences drops the weekend days afterwards.
    case RepeatRule::daily:
    case RepeatRule::weekdays:
        return localStart.addDays(count);
    case RepeatRule::weekly:
        return localStart.addDays(7LL * count);
    case RepeatRule::biweekly:
        return localStart.addDays(14LL * count);
    // Counting from the first start keeps the day of the month: from 31 January, step 1 is the
    // last day of February and step 2 is 31 March. Stepping from the February date would stay on
    // its shorter day.
    case RepeatRule::monthly:
        return localStart.addMonths(count);
    case RepeatRule::yearly:
        return localStart.addYears(count);
    case RepeatRule::never:
        break;
    }
    return {};
}

// The first step whose occurrence can still reach `from`: the steps before it start and end
// earlier, so the walk skips them (they still count towards the step limit).
int firstUsefulStep(const FakeCalendarSource::Series& series, const CalendarMath& calendar,
                    const QDateTime& from, qint64 durationMsecs) {
    if (series.rule == RepeatRule::never || from <= series.start)
        return 0;
    // The length in whole days plus two days of margin covers part days, so the estimate falls
    // early rather than late. For a one-hour event and 100 days between start and from, the span
    // is 2 and days is 98: a daily walk begins at step 98, a weekly one at 14, a monthly one at 3
    // and a yearly one at 0.
    const qint64 spanDays = durationMsecs / 86400000 + 2;
    const qint64 days = calendar.daysBetween(series.start, from) - spanDays;
    if (days <= 0)
        return 0;
    qint64 steps = 0;
    switch (series.rule) {
    case RepeatRule::daily:
    case RepeatRule::weekdays:
        steps = days;
        break;
    case RepeatRule::weekly:
        steps = days / 7;
        break;
    case RepeatRule::biweekly:
        steps = days / 14;
        break;
    case RepeatRule::monthly:
        // Dividing by the longest month, and below by the longest year, can only give too few
        // steps, which costs some extra walking but loses no occurrence.
        steps = days / 31;
        break;
    case RepeatRule::yearly:
        steps = days / 366;
        break;
    case RepeatRule::never:
        break;
    }
    // The cap keeps the value within int and lets the caller see that the step limit is reached.
    return static_cast<int>(std::min<qint64>(steps, FakeCalendarSource::maximumSteps));
}

bool isReadOnly(const FakeCalendarSource::Series& series, const QList<CalendarInfo>& calendars) {
    for (const CalendarInfo& info : calendars)
        if (info.id == series.calendarID)
            return !info.allowsChanges || series.isInvitation;
    // A series whose calendar is not in the list counts as read-only.
    return true;
}

// Appends the occurrences that end after `from` and start before `to`. One from 9:00 to 10:00 is
// left out when `from` is 10:00, and so is one that starts exactly at `to`.
void occurrences(const FakeCalendarSource::Series& series, const QList<CalendarInfo>& calendars,
                 const CalendarMath& calendar, const QDateTime& from, const QDateTime& to,
                 QList<CalendarEvent>& out) {
    if (series.rule == RepeatRule::never && (series.end <= from || series.start >= to))
        return;
    // Each occurrence gets the first one's length in elapsed time, even when a clock change falls
    // within it.
    const qint64 duration = series.start.msecsTo(series.end);
    const bool readOnly = isReadOnly(series, calendars);
    if (series.start >= to)
        return;
    const int first = firstUsefulStep(series, calendar, from, duration);
    // Only steps 0 to 4999 exist, so a daily series ends after about 13.7 years wherever the read
    // begins.
    if (first >= FakeCalendarSource::maximumSteps)
        return;
    // Steps are taken in local time so that a 9:00 event stays at 9:00 after a clock change; in
    // UTC it would shift by an hour.
    const QDateTime localStart = calendar.local(series.start);
    QDateTime start = first == 0 ? localStart : step(series.rule, localStart, first);
    for (int n = first;; ++n) {
        // Starts only grow from step to step, so the first one after the end of the series
        // finishes the walk.
        if (series.until && start > *series.until)
            break;
        const qint64 startMsecs = start.toMSecsSinceEpoch();
        // Plain instants: arithmetic on zoned dates is dear.
        const QDateTime end = QDateTime::fromMSecsSinceEpoch(startMsecs + duration, Qt::UTC);
        // Occurrences left out here still use up a step. The weekend test needs the local start,
        // because the UTC date can be a different day.
        if (end > from && !series.exceptions.contains(startMsecs) &&
            !(series.rule == RepeatRule::weekdays && calendar.isWeekend(start.date()))) {
            CalendarEvent event;
            event.eventID = series.id;
            event.calendarID = series.calendarID;
            event.title = series.title;
            event.start = start;
            event.end = end;
            event.isAllDay = series.isAllDay;
            event.location = series.location;
            event.url = series.url;
            event.notes = series.notes;
            event.repeatRule = series.rule;
            event.isRepeating = series.rule != RepeatRule::never;
            event.isReadOnly = readOnly;
            event.isInvitation = series.isInvitation;
            event.isDeclined = series.isDeclined;
            event.alerts = series.alerts;
            out.append(std::move(event));
        }
        // A single event is done after its first pass; step has no next date for this rule.
        if (series.rule == RepeatRule::never)
            break;
        start = step(series.rule, localStart, n + 1);
        if (!start.isValid() || start >= to || n + 1 >= FakeCalendarSource::maximumSteps)
            break;
    }
}

} // namespace

// The clock is held by reference and must outlive the source.
FakeCalendarSource::FakeCalendarSource(Clock& clock, CalendarMath calendar)
    : m_clock(clock), m_calendar(std::move(calendar)), m_calendarList(fixedCalendars()),
      m_lists(fixedLists()) {}

FakeCalendarSource::~FakeCalendarSource() = default;

// Only an undecided access turns into full access; any other value stays as it is. The change is
// notified in either case.
QFuture<CalendarAccess> FakeCalendarSource::requestAccess() {
    if (m_access == CalendarAccess::notDetermined)
        m_access = CalendarAccess::fullAccess;
    notifyChange();
    return ready(m_access);
}

QFuture<QList<CalendarInfo>> FakeCalendarSource::calendars() {
    return ready(m_access == CalendarAccess::fullAccess ? m_calendarList : QList<CalendarInfo>());
}

// Write-only access is not enough to read, so it gives an empty list just as no access does.
QFuture<QList<CalendarEvent>> FakeCalendarSource::events(const QDateTime& from, const QDateTime& to) {
    if (m_access != CalendarAccess::fullAccess)
        return ready(QList<CalendarEvent>());
    // One copy of the series per change, shared by the reads until the next change.
    if (!m_snapshot)
        m_snapshot = std::make_shared<const std::vector<Series>>(m_series);
    // The worker gets its own copies and a share in the snapshot, so the main thread may change or
    // drop m_snapshot while the expansion runs.
    return QtConcurrent::run([series = m_snapshot, calendars = m_calendarList, calendar = m_calendar, from,
                              to] { return expand(*series, calendars, calendar, from, to); });
}

// Works on its arguments alone, since it runs off the main thread where the members may be
// changing.
QList<CalendarEvent> FakeCalendarSource::expand(const std::vector<Series>& series,
                                                const QList<CalendarInfo>& calendars,
                                                const CalendarMath& calendar, const QDateTime& from,
                                                const QDateTime& to) {
    QList<CalendarEvent> all;
    for (const Series& one : series)
        occurrences(one, calendars, calendar, from, to, all);
    // Sorted by keys read once: comparing zoned dates is dear.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(all.size()));
    for (qsizetype index = 0; index < all.size(); ++index)
        order.emplace_back(all[index].start.toMSecsSinceEpoch(), index);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<CalendarEvent> sorted;
    sorted.reserve(all.size());
    // Each index occurs once in the order, so every event can be moved out instead of copied.
    for (const auto& [key, index] : order)
        sorted.append(std::move(all[index]));
    return sorted;
}

// Gives an index rather than a pointer because saveEvent applies it to a copy of the store.
// Erasing or inserting before it makes it stale.
std::optional<size_t> FakeCalendarSource::indexOf(const QString& seriesID) const {
    for (size_t index = 0; index < m_series.size(); ++index)
        if (m_series[index].id == seriesID)
            return index;
    return std::nullopt;
}

// The draft carries a single alert, which stands for the first of the event's alerts; the others
// are kept. With alerts 5 and 60, a draft of 10 gives 10 and 60, a draft without an alert gives
// 60, and a draft of 5 changes nothing.
QList<double> FakeCalendarSource::alertsFor(const EventDraft& draft,
                                            const std::optional<CalendarEvent>& editing) const {
    QList<double> alerts = editing ? editing->alerts : QList<double>();
    if (!alerts.isEmpty() && draft.alert && *draft.alert == alerts.first())
        return alerts;
    if (alerts.isEmpty() && !draft.alert)
        return alerts;
    if (!alerts.isEmpty())
        alerts.removeFirst();
    if (draft.alert)
        alerts.prepend(*draft.alert);
    return alerts;
}

// Ends the series just before the given start. The end is inclusive, so one second is taken off: a
// daily 9:00 series split on Thursday runs until Thursday 8:59:59 and has its last occurrence on
// Wednesday. A split at the first start would leave nothing, so the series is removed, and the
// index must not be used after that.
void FakeCalendarSource::split(std::vector<Series>& series, size_t index, const QDateTime& at) const {
    if (at <= series[index].start)
        series.erase(series.begin() + static_cast<std::ptrdiff_t>(index));
    else
        series[index].until = at.addSecs(-1);
}

// Builds a complete new series from the draft, then either adds it, puts it in place of a single
// event, or sets it beside a repeating series that gives up one occurrence or its whole remainder.
// The target calendar is checked before the edited event, so a draft for a calendar that cannot be
// changed is refused first.
QFuture<CalendarResult> FakeCalendarSource::saveEvent(const EventDraft& draft,
                                                      const std::optional<CalendarEvent>& editing,
                                                      EditSpan span) {
    if (m_access != CalendarAccess::writeOnly && m_access != CalendarAccess::fullAccess)
        return refused(QStringLiteral("No access to calendars."));
    const auto calendar = std::find_if(m_calendarList.cbegin(), m_calendarList.cend(),
                                       [&](const CalendarInfo& info) { return info.id == draft.calendarID; });
    if (calendar == m_calendarList.cend() || !calendar->allowsChanges)
        return refused(QStringLiteral("That calendar cannot be changed."));

    Series made;
    made.id = newID();
    made.calendarID = draft.calendarID;
    made.title = draft.title;
    made.start = draft.start;
    made.end = draft.end;
    made.isAllDay = draft.isAllDay;
    made.location = draft.text.location;
    made.url = draft.text.url;
    made.notes = draft.text.notes;
    made.alerts = alertsFor(draft, editing);
    // The draft's rule wins, then the edited event's own; with neither, the event does not repeat.
    made.rule =
        draft.repeatRule.value_or(editing && editing->repeatRule ? *editing->repeatRule : RepeatRule::never);

    // Changes go to a copy that replaces the store only once all of it worked.
    std::vector<Series> changed = m_series;
    if (!editing) {
        changed.push_back(std::move(made));
    } else {
        const auto index = indexOf(editing->eventID);
        if (!index || !occurs(changed[*index], *editing))
            return refused(eventGone());
        // A single event is replaced under its old id whatever the span, so references to it stay
        // good. It may become a repeating one here.
        if (changed[*index].rule == RepeatRule::never) {
            made.id = changed[*index].id;
            changed[*index] = std::move(made);
        } else if (span == EditSpan::thisEvent) {
            // The original start is taken out of the series, and the edited occurrence lives on as
            // a single event with an id of its own.
            changed[*index].exceptions.insert(editing->start.toMSecsSinceEpoch());
            made.rule = RepeatRule::never;
            changed.push_back(std::move(made));
        } else {
            // The old series keeps the occurrences before this one; the new series takes over from
            // the draft's start under a new id.
            split(changed, *index, editing->start);
            changed.push_back(std::move(made));
        }
    }
    m_series = std::move(changed);
    // The snapshot has to go before the notification, or a listener that reads at once would be
    // given the old events.
    m_snapshot.reset();
    notifyChange();
    return done();
}

// Deleting an event whose series is already gone succeeds without a notification, while an
// occurrence that its series no longer holds is refused.
QFuture<CalendarResult> FakeCalendarSource::deleteEvent(const CalendarEvent& event, EditSpan span) {
    const auto index = indexOf(event.eventID);
    if (!index)
        return done();
    if (!occurs(m_series[*index], event))
        return refused(eventGone());
    if (m_series[*index].rule == RepeatRule::never)
        m_series.erase(m_series.begin() + static_cast<std::ptrdiff_t>(*index));
    else if (span == EditSpan::thisEvent)
        m_series[*index].exceptions.insert(event.start.toMSecsSinceEpoch());
    else
        split(m_series, *index, event.start);
    m_snapshot.reset();
    notifyChange();
    return done();
}

// Reminder access is kept apart from calendar access, so granting one leaves the other undecided.
QFuture<CalendarAccess> FakeCalendarSource::requestReminderAccess() {
    if (m_reminderAccess == CalendarAccess::notDetermined)
        m_reminderAccess = CalendarAccess::fullAccess;
    notifyChange();
    return ready(m_reminderAccess);
}

QFuture<QList<CalendarInfo>> FakeCalendarSource::reminderLists() {
    return ready(m_reminderAccess == CalendarAccess::fullAccess ? m_lists : QList<CalendarInfo>());
}

// The first list is the default; without full access there is none.
QFuture<std::optional<QString>> FakeCalendarSource::defaultReminderList() {
    if (m_reminderAccess != CalendarAccess::fullAccess || m_lists.isEmpty())
        return ready(std::optional<QString>());
    return ready(std::optional<QString>(m_lists.first().id));
}

// The range includes `from` and excludes `to`, so adjoining ranges do not return a reminder twice.
// Reminders without a due date are left out.
QFuture<QList<CalendarReminder>> FakeCalendarSource::reminders(const QDateTime& from, const QDateTime& to) {
    QList<CalendarReminder> found;
    if (m_reminderAccess == CalendarAccess::fullAccess)
        for (const CalendarReminder& reminder : m_reminders)
            if (reminder.due && *reminder.due >= from && *reminder.due < to)
                found.append(reminder);
    return ready(found);
}

// Checks the list and the reminder before changing anything, and works on a copy that is written
// back at the end, so a refused save leaves the store as it was.
QFuture<CalendarResult> FakeCalendarSource::saveReminder(const ReminderDraft& draft,
                                                         const std::optional<CalendarReminder>& editing) {
    if (m_reminderAccess != CalendarAccess::fullAccess)
        return refused(QStringLiteral("No access to reminders."));
    if (std::none_of(m_lists.cbegin(), m_lists.cend(),
                     [&](const CalendarInfo& list) { return list.id == draft.listID; }))
        return refused(QStringLiteral("The list is gone."));

    qsizetype index = -1;
    CalendarReminder reminder;
    if (editing) {
        for (qsizetype i = 0; i < m_reminders.size(); ++i)
            if (m_reminders[i].id == editing->id) {
                index = i;
                break;
            }
        if (index < 0)
            return refused(QStringLiteral("The reminder is gone."));
        // Starting from the stored reminder keeps what the draft does not set, such as whether it
        // is completed.
        reminder = m_reminders[index];
    } else {
        reminder.id = newID();
        reminder.listID = draft.listID;
        reminder.repeatRule = RepeatRule::never;
    }
    reminder.listID = draft.listID;
    reminder.title = draft.title;
    reminder.url = draft.text.url;
    reminder.notes = draft.text.notes;
    reminder.due = draft.due;
    // A time and an early alert need a due date, and the early alert also needs a time, so
    // whatever lacks its basis is cleared.
    if (!draft.due) {
        reminder.hasTime = false;
        reminder.earlyAlert.reset();
    } else {
        reminder.hasTime = draft.hasTime;
        reminder.earlyAlert = draft.hasTime ? draft.earlyAlert : std::nullopt;
    }
    if (!editing || reminder.repeatRule != draft.repeatRule) {
        reminder.repeatRule = draft.due ? draft.repeatRule.value_or(RepeatRule::never) : RepeatRule::never;
        // Derived from the rule and set together with it, so the two agree.
        reminder.isRepeating = reminder.repeatRule != RepeatRule::never;
    }
    reminder.priority = draft.priority;
    // An index of -1 means a new reminder.
    if (index >= 0)
        m_reminders[index] = reminder;
    else
        m_reminders.append(reminder);
    notifyChange();
    return done();
}

// Only the id of the given reminder is read; its other fields may be out of date without harm to
// the stored ones.
QFuture<CalendarResult> FakeCalendarSource::setCompleted(const CalendarReminder& reminder, bool completed) {
    for (CalendarReminder& stored : m_reminders)
        if (stored.id == reminder.id) {
            stored.isCompleted = completed;
            notifyChange();
            return done();
        }
    return refused(QStringLiteral("The reminder is gone."));
}

// Succeeds and notifies even when no reminder has this id.
QFuture<CalendarResult> FakeCalendarSource::deleteReminder(const CalendarReminder& reminder) {
    m_reminders.removeIf([&](const CalendarReminder& stored) { return stored.id == reminder.id; });
    notifyChange();
    return done();
}

// Each call is counted, also when nothing is waiting.
void FakeCalendarSource::refreshAccounts() {
    ++m_accountRefreshes;
    if (m_onServer.empty())
        return;
    // Emptying the waiting list now keeps a second refresh within the 0.2 s from delivering the
    // same series twice. Series added later wait for the next refresh.
    auto arriving = std::exchange(m_onServer, {});
    m_arrivals.push_back(m_clock.schedule(0.2, false, 0, [this, arriving = std::move(arriving)] {
        m_series.insert(m_series.end(), arriving.begin(), arriving.end());
        m_snapshot.reset();
        notifyChange();
    }));
}

// Adds the series as given, without the access and calendar checks of saveEvent.
void FakeCalendarSource::addSeries(Series series) {
    m_series.push_back(std::move(series));
    m_snapshot.reset();
    notifyChange();
}

// Nothing is notified, since reads do not see the series until a refresh brings it in.
void FakeCalendarSource::addOnServer(Series series) {
    m_onServer.push_back(std::move(series));
}

} // namespace brindlet
