/*
 * Holds the selected day and the loaded events and reminders of a calendar column, and answers
 * what the column asks. reload() reads from the service asynchronously, keeps the events that
 * showsCalendar() lets through and hands over to show(), which pushes the members to the view.
 * Selecting a day in the same month only shows again; another month reloads, with the months on
 * either side read ahead to bridge the wait. A generation number drops the answers of a load that
 * a later one has overtaken. Changes in the service or in the watched calendar settings come back
 * through the same reload().
 */
#include "app/Calendar/CalendarController.h"

#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/CalendarSetForm.h"
#include "app/Calendar/DayEventsView.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/MonthView.h"
#include "app/Environment/AppShell.h"
#include "app/Kit/ClosureMenuItem.h"
#include "core/Calendar/CalendarChoice.h"
#include "core/Calendar/CalendarSets.h"
#include "core/Calendar/DayContents.h"
#include "core/Calendar/MonthNavigation.h"
#include "core/Continuation.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "core/Timers/MinuteTick.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <utility>

namespace brindlet {

namespace {

// At :00 and :30 of the calendar's clock.
constexpr int clockSeconds = 30;

} // namespace

CalendarController::CalendarController(Services services)
    : m_service(services.service), m_settings(services.settings), m_shell(services.shell),
      m_dialogs(services.dialogs), m_clock(services.clock), m_now(std::move(services.now)),
      m_calendar(std::move(services.calendar)), m_altHeld(std::move(services.altHeld)),
      m_clipboard(services.clipboard) {
    m_columnView = new CalendarColumnView(m_clock);
    // Set before the first reload(), which derives the month to read from it.
    m_selectedDay = calendar().startOfDay(now());
    m_columnView->setController(this);
    connectForm();
    m_columnView->watchDesktop(services.desktopEvents);

    // The callbacks below are held by the service and the settings, so they check that the
    // controller still exists.
    QPointer<CalendarController> self(this);
    m_service.addListener([self] {
        if (!self)
            return;
        self->reload();
        // The member is emptied before edit() runs, so a refresh during the edit cannot open the
        // same event again.
        if (auto event = std::exchange(self->m_editAfterRefresh, std::nullopt))
            self->edit(*event);
    });
    // These three decide what showsCalendar() lets through, so a change needs a new load. The
    // calendar for new events is not among them, as it is read when asked for.
    m_observation = m_settings.observe(QList<AnySettingKey>{Setting::calendarHidden().erased(),
                                                            Setting::calendarSets().erased(),
                                                            Setting::calendarSet().erased()},
                                       [self](const QString&) {
                                           if (!self)
                                               return;
                                           self->headerChanged();
                                           self->reload();
                                       });
    reload();
    m_clockTick = std::make_unique<MinuteTick>(
        m_clock, [this] { tick(); }, clockSeconds, [this] { return now(); });
    m_columnView->installEventFilter(this);
    // The filter reports only changes of visibility, so the starting state is set by hand.
    m_clockTick->setActive(m_columnView->isVisible());
}

CalendarController::~CalendarController() {
    // The filter and the tick go first, so that neither calls back into the controller while the
    // view is being deleted.
    m_columnView->removeEventFilter(this);
    m_clockTick.reset();
    // A card gives the view back before it goes; the view is ours again.
    delete m_columnView;
}

QWidget* CalendarController::view() {
    return m_columnView;
}

QString CalendarController::title() const {
    //: The Calendar column's name
    return tr("Calendar");
}

QWidget* CalendarController::preferredFocusWidget() const {
    return m_columnView->monthView();
}

// Asked for anew on each call, so a changed calendar is picked up. A method that compares several
// dates takes one copy first, so that they are all judged alike.
CalendarMath CalendarController::calendar() const {
    return m_calendar ? m_calendar() : CalendarMath::current();
}

QDateTime CalendarController::now() const {
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

void CalendarController::record(const QString& event) {
    m_shell.usage(event);
}

// Loading

void CalendarController::reload() {
    // Reads the month's events, then its reminders, shows both, and only then reads the months
    // before and after. Each call raises the number, and current() fails for the callbacks of
    // earlier calls.
    const quint64 generation = ++m_loadGeneration;
    const CalendarMath math = calendar();
    const MonthGrid grid(m_selectedDay, math);
    const auto range = MonthNavigation::loadRange(grid, m_selectedDay, math);
    CalendarSource& source = m_service.source();
    // What the callbacks of one load share. They outlive this call, hence the shared pointer, and
    // the members they will replace stay as they are until there is something to show.
    struct Load {
        QList<CalendarEvent> events;
        QHash<qint64, QList<CalendarEvent>> neighbors;
        // Empty until the reminders have arrived; narrowed() must not be called before that.
        std::function<bool(const QString&)> shows;
        QList<CalendarEvent> narrowed(const QList<CalendarEvent>& all) const {
            QList<CalendarEvent> kept;
            for (const CalendarEvent& event : all)
                if (shows(event.calendarID))
                    kept.append(event);
            return kept;
        }
    };
    auto load = std::make_shared<Load>();
    const auto current = [this, generation] { return generation == m_loadGeneration; };
    const auto loadNeighbor = [this, load, current](int offset, std::function<void()> then) {
        // Worked out when the read starts, from the day selected at that time.
        const Neighbor next = neighbor(offset);
        const auto nextRange = MonthNavigation::loadRange(next.grid, next.selected, calendar());
        continueOn(m_service.source().events(nextRange.from, nextRange.to), this,
                   [this, load, current, month = next.grid.month, then](const QList<CalendarEvent>& events) {
                       if (!current())
                           return;
                       // Keyed by the start of the month in milliseconds, the same key that
                       // select() and neighbor() look up.
                       load->neighbors.insert(month.toMSecsSinceEpoch(), load->narrowed(events));
                       then();
                   });
    };
    // The first callback returns a future of its own; unwrap() flattens the two, so the second
    // callback gets the list of reminders itself.
    continueOn(continueOn(source.events(range.from, range.to), this,
                          [this, load, range](const QList<CalendarEvent>& events) {
                              load->events = events;
                              return m_service.source().reminders(range.from, range.to);
                          })
                   .unwrap(),
               this, [this, load, current, loadNeighbor](const QList<CalendarReminder>& reminders) {
                   if (!current())
                       return;
                   // Read when the answer comes, not when the load starts, and used for the
                   // neighbouring months too, so all three are narrowed alike.
                   load->shows = showsCalendar();
                   // Unchanged since the month was shown from what was read ahead, the same list
                   // keeps the day index built for it.
                   if (QList<CalendarEvent> events = load->narrowed(load->events); events != m_monthEvents)
                       m_monthEvents = std::move(events);
                   m_monthReminders = reminders;
                   qCDebug(Log::calendar())
                       << "the column shows" << m_monthEvents.size() << "events of its month";
                   show();
                   emit loaded();
                   // One after the other, and stored only when both are in. Until then the earlier
                   // read-ahead stays in use, and if a newer load overtakes this one it is not
                   // replaced by half a result.
                   loadNeighbor(-1, [this, load, loadNeighbor] {
                       loadNeighbor(1, [this, load] { m_neighborEvents = load->neighbors; });
                   });
               });
    // A search in progress is run again from an emptied pool, without waiting for the month's
    // load.
    if (m_isSearching) {
        m_searchPool.reset();
        m_searchShown.reset();
        runSearch(true);
    }
}

// Draws from what is in memory and reads nothing from the calendars, so it is cheap enough for
// each selection and tick.
void CalendarController::show() {
    const CalendarAccess access = m_service.access();
    const MonthGrid grid(m_selectedDay, calendar());
    m_columnView->show(access, grid, m_selectedDay, m_monthEvents, m_service.calendars());
    m_columnView->monthView()->slideIfPending();
    // A row to select may belong to an event not loaded yet. The wish is kept through each show()
    // until the month's events contain it, then dropped so that later calls leave the selection
    // alone.
    if (m_pendingSelection) {
        const QString wanted = *m_pendingSelection;
        const bool loadedNow =
            std::any_of(m_monthEvents.cbegin(), m_monthEvents.cend(), [&wanted](const auto& event) {
                return QStringLiteral("event:") + event.id() == wanted;
            });
        if (loadedNow) {
            m_pendingSelection.reset();
            m_columnView->selectRow(wanted);
        }
    }
    headerChanged();
}

QList<CalendarEvent> CalendarController::events(const QDateTime& day) const {
    const CalendarMath math = calendar();
    const QList<QDateTime> days = MonthGrid(m_selectedDay, math).days();
    // Comparing addresses is enough to tell whether the list changed: m_indexedEvents shares the
    // buffer it was built from, so that buffer can be neither altered in place nor freed and used
    // again. The days are compared too, because another month or calendar changes the grid under
    // the same events.
    if (m_monthEvents.constData() != m_indexedEvents.constData() ||
        m_monthEvents.size() != m_indexedEvents.size() || days != m_indexedDays) {
        m_dayIndex = DayIndex(days, m_monthEvents, math);
        m_indexedEvents = m_monthEvents;
        m_indexedDays = days;
    }
    if (auto listed = m_dayIndex.events(math.startOfDay(day)))
        return *std::move(listed);
    // Reached when the index has no entry for the day; the month's events are then searched
    // directly.
    return DayContents::events(day, m_monthEvents, math);
}

QList<CalendarReminder> CalendarController::reminders(const QDateTime& day) const {
    // Reminders have no index and are picked out of the loaded list on each call.
    return DayContents::reminders(day, m_monthReminders, calendar());
}

QList<CalendarInfo> CalendarController::reminderLists() const {
    return m_service.reminderLists();
}

// Navigation

void CalendarController::select(const QDateTime& date) {
    const CalendarMath math = calendar();
    const QDateTime day = math.startOfDay(date);
    const QDate old = math.day(m_selectedDay);
    const QDate now = math.day(day);
    // The year counts as well: from January of one year to January of the next is another month.
    const bool sameMonth = old.year() == now.year() && old.month() == now.month();
    m_selectedDay = day;
    // The loaded events already cover the whole month, so no read is needed.
    if (sameMonth) {
        show();
        return;
    }
    // A neighbouring month read ahead shows at once; the reload then brings it up to date.
    const auto known = m_neighborEvents.constFind(MonthGrid(day, math).month.toMSecsSinceEpoch());
    // Going from 31 May to 1 June finds June among the months read ahead and shows it without a
    // wait. For a month further off the view stays as it was until the reload answers.
    if (known != m_neighborEvents.cend()) {
        m_monthEvents = *known;
        show();
    }
    reload();
}

void CalendarController::goToMonth(const QDateTime& month) {
    selectAnnouncingMonth(MonthNavigation::goToMonth(m_selectedDay, month, calendar()));
}

void CalendarController::selectAnnouncingMonth(const QDateTime& date) {
    const CalendarMath math = calendar();
    const QDate before = math.day(m_selectedDay);
    select(date);
    // Compared with the day select() really set, so moving within one month announces nothing.
    const QDate after = math.day(m_selectedDay);
    if (before.year() != after.year() || before.month() != after.month())
        m_columnView->announceMonth(m_selectedDay);
}

CalendarColumnActions::Neighbor CalendarController::neighbor(int offset) const {
    const CalendarMath math = calendar();
    const QDateTime selected = MonthNavigation::neighbor(m_selectedDay, offset, math);
    MonthGrid grid(selected, math);
    const auto known = m_neighborEvents.constFind(grid.month.toMSecsSinceEpoch());
    // A month not read ahead yet gets the current month's events instead. The lookup is done
    // before the grid is moved from.
    return Neighbor{std::move(grid), selected, known != m_neighborEvents.cend() ? *known : m_monthEvents};
}

bool CalendarController::eventFilter(QObject* watched, QEvent* event) {
    // Nothing ticks while the column is out of sight; shown again, it is current at once.
    if (watched == m_columnView && m_clockTick) {
        if (event->type() == QEvent::Show)
            m_clockTick->setActive(true);
        else if (event->type() == QEvent::Hide)
            m_clockTick->setActive(false);
    }
    // Only listens: the event still goes on to the column.
    return QObject::eventFilter(watched, event);
}

// Shows again without a new read, and only while today is the selected day; on another day the
// view is left alone.
void CalendarController::tick() {
    if (!m_columnView->isVisible())
        return;
    if (calendar().isSameDay(m_selectedDay, now()))
        show();
}

// Calendars shown and the calendar for new events

QList<CalendarSet> CalendarController::sanitizedSets() const {
    return CalendarSets::sanitized(m_settings.value(Setting::calendarSets()));
}

std::optional<CalendarSet> CalendarController::openSet() const {
    const QString open = m_settings.value(Setting::calendarSet());
    for (const CalendarSet& set : sanitizedSets())
        if (set.id == open)
            return set;
    // Reached when no set is open or the stored id matches none. Callers then go by the list of
    // hidden calendars.
    return std::nullopt;
}

QList<CalendarSetMember> CalendarController::calendarMembers() const {
    QList<CalendarSetMember> members;
    for (const CalendarInfo& info : m_service.calendars())
        members.append(CalendarSetMember{info.id, info.title, info.account});
    return members;
}

QList<CalendarInfo> CalendarController::sortedCalendars() const {
    return CalendarChoice::sorted(m_service.calendars());
}

// An open set names the calendars to show, while the setting names those to hide, so without a set
// a calendar the setting does not know is shown. The returned function holds its own copy of the
// ids: later changes do not reach it, and a whole load is judged by one state.
std::function<bool(const QString&)> CalendarController::showsCalendar() const {
    if (const auto set = openSet()) {
        const QSet<QString> shown = CalendarSets::shownIDs(*set, calendarMembers());
        return [shown](const QString& id) { return shown.contains(id); };
    }
    const QStringList hiddenList = m_settings.value(Setting::calendarHidden());
    const QSet<QString> hidden(hiddenList.cbegin(), hiddenList.cend());
    return [hidden](const QString& id) { return !hidden.contains(id); };
}

QList<CalendarInfo> CalendarController::shownCalendars(const CalendarSet& set) const {
    const QSet<QString> shown = CalendarSets::shownIDs(set, calendarMembers());
    QList<CalendarInfo> result;
    // Goes through the sorted list rather than the ids, so the result keeps the sorted order.
    for (const CalendarInfo& info : sortedCalendars())
        if (shown.contains(info.id))
            result.append(info);
    return result;
}

QList<CalendarInfo> CalendarController::newEventCalendars() const {
    const auto shows = showsCalendar();
    QList<CalendarInfo> result;
    // A calendar must both accept changes and be shown; otherwise a new event could not be saved
    // in it or would vanish from the column.
    for (const CalendarInfo& info : sortedCalendars())
        if (info.allowsChanges && shows(info.id))
            result.append(info);
    return result;
}

std::optional<QString> CalendarController::newEventCalendarID() const {
    std::optional<QString> preferred;
    // An open set's choice replaces the general setting, even when the set has none to offer. The
    // preference is then weighed against the calendars there are and those shown.
    if (const auto set = openSet())
        preferred = CalendarSets::newEventCalendar(*set, calendarMembers());
    else
        preferred = m_settings.value(Setting::calendarNewEvents());
    return CalendarChoice::newEventCalendarID(preferred, sortedCalendars(), showsCalendar());
}

bool CalendarController::replaceSet(const CalendarSet& set) {
    QList<CalendarSet> sets = sanitizedSets();
    const auto found =
        std::find_if(sets.begin(), sets.end(), [&set](const auto& each) { return each.id == set.id; });
    // The set may have been removed since the caller took its copy; it is then not added back.
    if (found == sets.end())
        return false;
    *found = set;
    m_settings.set(Setting::calendarSets(), sets);
    // True only if the settings really hold the new list, so a caller can tell a change that did
    // not take.
    return m_settings.holds(Setting::calendarSets(), sets);
}

void CalendarController::addGrouped(const QList<CalendarInfo>& calendars, QMenu& menu,
                                    const std::function<QAction*(const CalendarInfo&)>& item) {
    QStringList accounts;
    for (const CalendarInfo& info : calendars)
        if (!accounts.contains(info.account))
            accounts.append(info.account);
    std::sort(accounts.begin(), accounts.end(),
              [](const QString& a, const QString& b) { return CalendarChoice::compare(a, b) < 0; });
    // Account headings appear only when there is more than one account. With two calendars under A
    // and one under B, an empty menu gets heading A, its two items, a separator, heading B and its
    // item.
    const bool several = accounts.size() > 1;
    const QList<CalendarInfo> sorted = CalendarChoice::sorted(calendars);
    for (const QString& account : accounts) {
        if (several) {
            if (!menu.actions().isEmpty())
                menu.addSeparator();
            menu.addSection(account);
        }
        for (const CalendarInfo& info : sorted)
            if (info.account == account)
                menu.addAction(item(info));
    }
}

// Access and the search's end

void CalendarController::allowAccess() {
    QPointer<CalendarController> self(this);
    // The answer itself is not looked at: the reload ends in show(), which asks the service for
    // its access again.
    continueOn(m_service.requestAccess(), this, [self] {
        if (!self)
            return;
        self->reload();
        self->headerChanged();
    });
}

void CalendarController::exitSearch() {
    if (!m_isSearching)
        return;
    m_isSearching = false;
    // Raised so that a search still under way counts as overtaken.
    ++m_searchGeneration;
    // The month comes back first, since it cannot take the focus while hidden.
    m_columnView->setShowsSearch(false);
    m_columnView->monthView()->setFocus(Qt::OtherFocusReason);
    headerChanged();
}

} // namespace brindlet
