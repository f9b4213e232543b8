// The Calendar column's header buttons and calendars filter.
#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Kit/ClosureMenuItem.h"
#include "core/Calendar/CalendarChoice.h"
#include "core/Calendar/CalendarSets.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"

#include <QMenu>
#include <QPointer>
#include <algorithm>

namespace brindlet {

namespace {

// A name a calendar or the user gave: an ampersand is text, not a mnemonic.
QString literal(QString text) {
    // Works on its own copy of the text, so the caller's string stays as it is. "R&D" becomes
    // "R&&D", which a menu draws as "R&D".
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

// Tells whether the hidden list takes effect on a calendar the service lists now. An ID left over
// from a calendar that is gone does not turn the button on, and while a set is open the answer is
// false, because the ticks then belong to the set.
bool CalendarController::filterIsOn() const {
    if (openSet())
        return false;
    const QStringList hidden = m_settings.value(Setting::calendarHidden());
    return std::ranges::any_of(m_service.calendars(),
                               [&hidden](const CalendarInfo& info) { return hidden.contains(info.id); });
}

// Without full access the header gets no buttons at all. The symbol, tooltip and on state are
// fixed when the list is built, so a change in them shows only after the buttons are asked for
// again.
QList<HeaderButton> CalendarController::buttons() const {
    if (m_service.access() != CalendarAccess::fullAccess)
        return {};
    // The method is const but the button handlers change the controller, hence the cast. The
    // guarded pointer turns null when the controller is destroyed, so every handler tests it
    // before use.
    QPointer<CalendarController> self(const_cast<CalendarController*>(this));
    const bool filtering = filterIsOn();
    HeaderButton filter;
    filter.id = QStringLiteral("calendar.filter");
    filter.symbol = filtering ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                              : QStringLiteral("line.3.horizontal.decrease.circle");
    //: Calendar column: header button that shows or hides calendars
    filter.title = tr("Calendars");
    if (const auto set = openSet())
        //: Calendar column: tooltip of the calendars button while a calendar set is open
        filter.tooltip = tr("Calendars in “%1” (Alt-click shows only one)").arg(set->name);
    else
        //: Calendar column: tooltip of the calendars button
        filter.tooltip = tr("Show or hide calendars (Alt-click shows only one)");
    filter.isOn = filtering;
    // The menu is built when the button asks for it, not here, so its ticks match the settings of
    // that moment. With the controller gone the button still gets a menu, only an empty one.
    filter.kind = HeaderButton::Menu{
        [self]() -> std::unique_ptr<QMenu> { return self ? self->filterMenu() : std::make_unique<QMenu>(); }};

    HeaderButton search;
    search.id = QStringLiteral("calendar.search");
    search.symbol = QStringLiteral("magnifyingglass");
    //: Calendar column: header button and shortcut that search events
    search.title = tr("Search Events");
    //: Calendar column: tooltip of the search button
    search.tooltip = tr("Search titles, places and notes") + Shortcuts::hint(u"calendar.search");
    search.isOn = m_isSearching;
    search.kind = HeaderButton::Action{[self](QWidget*) {
        if (!self)
            return;
        // Asks for the state at the click rather than using the value captured for isOn, so the
        // same button both opens and leaves the search.
        if (self->isSearching())
            self->exitSearch();
        else
            self->beginSearch();
    }};

    HeaderButton refresh;
    refresh.id = QStringLiteral("calendar.refresh");
    refresh.symbol = QStringLiteral("arrow.clockwise");
    //: Calendar column: header button that fetches new events
    refresh.title = tr("Refresh Calendars");
    //: Calendar column: tooltip of the refresh button
    refresh.tooltip = tr("Fetch new events") + Shortcuts::hint(u"calendar.refresh");
    refresh.kind = HeaderButton::Action{[self](QWidget*) {
        if (self)
            self->refreshCalendars();
    }};

    HeaderButton add;
    add.id = QStringLiteral("calendar.new");
    add.symbol = QStringLiteral("plus");
    //: Calendar column: header button that makes an event
    add.title = tr("New Event");
    //: Calendar column: tooltip of the new-event button
    add.tooltip = tr("New event") + Shortcuts::hint(u"calendar.newEvent");
    add.kind = HeaderButton::Action{[self](QWidget*) {
        // The day is read at the click, so the new event lands on the day selected then.
        if (self)
            self->newEvent(self->selectedDay());
    }};
    return {filter, search, refresh, add};
}

// Builds the menu from top to bottom: the open set's name if there is one, the calendars grouped
// by account, the calendar for new events, then the items that edit or add sets. The caller owns
// the menu, and the closure items are its children and go with it.
std::unique_ptr<QMenu> CalendarController::filterMenu() {
    auto menu = std::make_unique<QMenu>();
    const std::optional<CalendarSet> set = openSet();
    const auto shows = showsCalendar();
    if (set) {
        //: Calendar column: first line of the calendars menu while a set is open
        menu->addAction(tr("Shown in “%1”").arg(literal(set->name)))->setEnabled(false);
    }
    // Collects each account once, however many calendars it has, and then sorts them. The groups
    // therefore do not depend on the order in which the service lists its calendars.
    QStringList accounts;
    for (const CalendarInfo& info : m_service.calendars())
        if (!accounts.contains(info.account))
            accounts.append(info.account);
    std::sort(accounts.begin(), accounts.end(),
              [](const QString& a, const QString& b) { return CalendarChoice::compare(a, b) < 0; });
    const QList<CalendarInfo> sorted = sortedCalendars();
    QPointer<CalendarController> self(this);
    for (const QString& account : accounts) {
        // A separator is added only when something already stands above, so a menu without an open
        // set does not begin with one.
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        menu->addAction(literal(account))->setEnabled(false);
        // Walking the sorted list again for each account keeps that order inside the group.
        for (const CalendarInfo& info : sorted) {
            if (info.account != account)
                continue;
            auto* item = new ClosureMenuItem(
                literal(info.title),
                [self, id = info.id] {
                    if (!self)
                        return;
                    // Alt is checked when the item is chosen, not when the menu is built. The
                    // check is optional: without one, a click simply toggles the calendar.
                    if (self->m_altHeld && self->m_altHeld())
                        self->showOnly(id);
                    else
                        self->toggleCalendar(id);
                },
                menu.get());
            item->setCheckable(true);
            item->setChecked(shows(info.id));
            item->setIcon(CalendarColors::swatch(CalendarColors::color(info.color)));
            menu->addAction(item);
        }
    }
    menu->addSeparator();
    // The submenu is null when no calendar can take new events, and the entry is then left out.
    if (QAction* newEvents = newEventsItem(menu.get()))
        menu->addAction(newEvents);
    // Show All clears only the hidden list, which has no say while a set is open, so an open set
    // offers its edit item instead.
    if (set) {
        addEditItems(*set, *menu);
    } else {
        //: Calendar column: calendars menu item that shows every calendar again
        menu->addAction(new ClosureMenuItem(
            tr("Show All"),
            [self] {
                if (self)
                    self->showAll();
            },
            menu.get()));
    }
    menu->addAction(new ClosureMenuItem(
        newTabTitles()->menu,
        [self] {
            if (self)
                self->showSetForm(std::nullopt, nullptr);
        },
        menu.get()));
    return menu;
}

// Flips one calendar, either in the open set or in the hidden list, never in both. The hidden list
// names what is not shown, so adding an ID there hides the calendar.
void CalendarController::toggleCalendar(const QString& id) {
    if (openSet()) {
        toggleInOpenSet(id);
        return;
    }
    QStringList hidden = m_settings.value(Setting::calendarHidden());
    if (hidden.contains(id))
        hidden.removeAll(id);
    else
        hidden.append(id);
    // Sorting without duplicates makes the stored value depend only on which calendars are hidden,
    // not on the order of the clicks: hiding "b" and then "a" stores "a", "b".
    hidden.removeDuplicates();
    hidden.sort();
    m_settings.set(Setting::calendarHidden(), hidden);
}

// Leaves one calendar shown. With an open set the set itself is rewritten and the hidden list
// stays untouched.
void CalendarController::showOnly(const QString& id) {
    if (const auto set = openSet()) {
        replaceSet(CalendarSets::setting(*set, {id}, calendarMembers()));
        return;
    }
    // The list is built afresh from the calendars present now, so older entries do not survive.
    // With calendars a, b and c, showing only b stores a and c.
    QStringList hidden;
    for (const CalendarInfo& info : m_service.calendars())
        if (info.id != id)
            hidden.append(info.id);
    hidden.removeDuplicates();
    hidden.sort();
    m_settings.set(Setting::calendarHidden(), hidden);
}

// Empties the hidden list only; the members of a set are not changed.
void CalendarController::showAll() {
    m_settings.set(Setting::calendarHidden(), QStringList());
}

void CalendarController::refreshCalendars() {
    m_service.refreshAccounts();
}

} // namespace brindlet
