// The Calendar column's calendar-set tabs.
#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Environment/AppShell.h"
#include "app/Kit/ClosureMenuItem.h"
#include "core/Calendar/CalendarSets.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/ListJoin.h"
#include "platform/Dialogs/Dialogs.h"

#include <QMenu>
#include <QPointer>

namespace brindlet {

namespace {

QString quoted(const QString& name) {
    return QStringLiteral("“%1”").arg(name);
}

QString tabMark(int number) {
    return QStringLiteral(" (Ctrl+%1)").arg(number);
}

} // namespace

QList<HeaderTab> CalendarController::tabs() const {
    const QList<CalendarSet> sets = sanitizedSets();
    if (sets.isEmpty() || m_service.access() != CalendarAccess::fullAccess)
        return {};
    //: Calendar column: tooltip of the Default set tab
    QList<HeaderTab> result{{CalendarSets::defaultID, tr("Default"), QStringLiteral("calendar"),
                             tr("The calendars you haven't hidden") + tabMark(1)}};
    for (qsizetype index = 0; index < sets.size(); ++index) {
        const CalendarSet& set = sets[index];
        QStringList titles;
        for (const CalendarInfo& info : shownCalendars(set))
            titles.append(info.title);
        //: Calendar column: tooltip of a set tab whose calendars are all gone
        QString tooltip = titles.isEmpty() ? tr("No calendars") : ListJoin::join(titles);
        if (index <= 7)
            tooltip += tabMark(int(index) + 2);
        result.append(HeaderTab{set.id, set.name, QStringLiteral("rectangle.stack"), tooltip});
    }
    return result;
}

std::optional<QString> CalendarController::selectedTab() const {
    if (tabs().isEmpty())
        return std::nullopt;
    const auto set = openSet();
    return set ? set->id : CalendarSets::defaultID;
}

void CalendarController::selectTab(const QString& id) {
    const auto set = openSet();
    const QString open = set ? set->id : CalendarSets::defaultID;
    if (!tabs().isEmpty() && id == open)
        return;
    const QList<CalendarSet> sets = sanitizedSets();
    const bool known = std::ranges::any_of(sets, [&id](const CalendarSet& each) { return each.id == id; });
    m_settings.set(Setting::calendarSet(), known ? id : CalendarSets::defaultID);
    record(QStringLiteral("calendar.setOpened"));
}

bool CalendarController::selectTab(int number) {
    const QList<HeaderTab> shown = tabs();
    if (number < 1 || number > shown.size())
        return false;
    selectTab(shown[number - 1].id);
    return true;
}

void CalendarController::moveTab(const QString& id, int index) {
    m_settings.set(Setting::calendarSets(), CalendarSets::moving(id, index - 1, sanitizedSets()));
}

std::optional<ColumnContent::NewTabTitles> CalendarController::newTabTitles() const {
    //: Calendar column: tooltip of the header's add button
    return NewTabTitles{tr("New Calendar Set"),
                        //: Calendar column: menu item that makes a calendar set
                        tr("New Calendar Set…")};
}

ColumnContent::TabNames CalendarController::tabNames() const {
    //: Calendar column: accessibility name of the set tabs; tooltip of the open tab when only it fits
    return TabNames{tr("Calendar sets"), tr("Choose a calendar set")};
}

void CalendarController::newTab(QWidget* from) {
    showSetForm(std::nullopt, from);
}

std::unique_ptr<QMenu> CalendarController::menu(const QString& tabId) {
    auto menu = std::make_unique<QMenu>();
    QPointer<CalendarController> self(this);
    for (const CalendarSet& set : sanitizedSets()) {
        if (set.id != tabId)
            continue;
        addEditItems(set, *menu);
        //: Calendar column: set tab menu item; the set's name in quotation marks
        menu->addAction(new ClosureMenuItem(
            tr("Delete %1…").arg(quoted(set.name)),
            [self, id = set.id] {
                if (self)
                    self->confirmDeleteSet(id);
            },
            menu.get()));
        menu->addSeparator();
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

void CalendarController::addEditItems(const CalendarSet& set, QMenu& menu) {
    QPointer<CalendarController> self(this);
    //: Calendar column: menu item that edits a calendar set; the set's name in quotation marks
    menu.addAction(new ClosureMenuItem(
        tr("Edit %1…").arg(quoted(set.name)),
        [self, id = set.id] {
            if (self)
                self->showSetForm(id, nullptr);
        },
        &menu));
}

void CalendarController::confirmDeleteSet(const QString& id) {
    const QList<CalendarSet> sets = sanitizedSets();
    const auto found = std::ranges::find_if(sets, [&id](const CalendarSet& set) { return set.id == id; });
    if (found == sets.end())
        return;
    Alert alert;
    //: Calendar column: question before a calendar set is deleted; the set's name in quotation marks
    alert.message = tr("Delete the calendar set %1?").arg(quoted(found->name));
    //: Calendar column: explanation under the question before a calendar set is deleted
    alert.informativeText = tr("Your calendars and their events stay as they are.");
    alert.buttons = {tr("Delete"), tr("Cancel")};
    const int answer = ask(alert);
    if (answer != Dialogs::firstButton)
        return;
    if (m_settings.value(Setting::calendarSet()) == id)
        m_settings.set(Setting::calendarSet(), CalendarSets::defaultID);
    QList<CalendarSet> kept = sanitizedSets();
    kept.removeIf([&id](const CalendarSet& set) { return set.id == id; });
    m_settings.set(Setting::calendarSets(), kept);
    if (m_settings.holds(Setting::calendarSets(), kept))
        record(QStringLiteral("calendar.setDeleted"));
}

QString CalendarController::emptyDayText() const {
    if (const auto set = openSet(); set && CalendarSets::shownIDs(*set, calendarMembers()).isEmpty())
        //: Calendar: a day list while the open calendar set shows no calendar; the set's name in quotation
        //: marks
        return tr("No calendars in %1").arg(quoted(set->name));
    //: Calendar: a day without events
    return tr("No events");
}

void CalendarController::setNewEventCalendar(const QString& id) {
    if (auto set = openSet()) {
        set->newEvents.reset();
        for (const CalendarSetMember& member : calendarMembers())
            if (member.id == id)
                set->newEvents = member;
        replaceSet(*set);
    } else {
        m_settings.set(Setting::calendarNewEvents(), id);
    }
    record(QStringLiteral("calendar.newEventsChosen"));
}

QAction* CalendarController::newEventsItem(QObject* parent) {
    const QList<CalendarInfo> calendars = newEventCalendars();
    if (calendars.isEmpty())
        return nullptr;
    auto* menu = new QMenu();
    const std::optional<QString> chosen = newEventCalendarID();
    QPointer<CalendarController> self(this);
    addGrouped(calendars, *menu, [&](const CalendarInfo& info) {
        auto* item = new ClosureMenuItem(
            info.title,
            [self, id = info.id] {
                if (self)
                    self->setNewEventCalendar(id);
            },
            menu);
        item->setIcon(CalendarColors::swatch(CalendarColors::color(info.color)));
        item->setCheckable(true);
        item->setChecked(chosen == info.id);
        return item;
    });
    //: Calendar column: submenu of the calendars menu that picks the calendar for new events
    auto* item = new QAction(tr("New Events In"), parent);
    item->setMenu(menu);
    QObject::connect(item, &QObject::destroyed, menu, &QObject::deleteLater);
    return item;
}

void CalendarController::toggleInOpenSet(const QString& id) {
    const auto set = openSet();
    if (!set)
        return;
    QSet<QString> shown = CalendarSets::shownIDs(*set, calendarMembers());
    if (shown.contains(id))
        shown.remove(id);
    else
        shown.insert(id);
    replaceSet(CalendarSets::setting(*set, shown, calendarMembers()));
}

} // namespace brindlet
