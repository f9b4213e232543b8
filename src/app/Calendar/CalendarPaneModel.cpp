/*
 * Holds a copy of the calendar service's access state and calendar list for the settings pane, and
 * turns service refreshes into signals when one of them differs. The same object reads and writes
 * the stored choices: the application that opens events and the calendars that count for the tray.
 * The copies start from the service's current values, so the pane can be filled before the first
 * refresh.
 */
#include "app/Calendar/CalendarPaneModel.h"

#include "app/Calendar/CalendarService.h"
#include "core/Calendar/CalendarPaneRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Apps/ApplicationIndex.h"

#include <QPointer>
#include <algorithm>

namespace brindlet {

namespace {

const QString calendarType = QStringLiteral("text/calendar");

} // namespace

CalendarPaneModel::CalendarPaneModel(CalendarService& service, SettingsStore& settings,
                                     std::shared_ptr<const ApplicationIndex> apps, QObject* parent)
    : QObject(parent), m_service(service), m_settings(settings), m_apps(std::move(apps)),
      m_access(service.access()), m_calendars(service.calendars()) {
    // The service keeps its listeners; this one does nothing once the pane's model is gone.
    QPointer<CalendarPaneModel> self(this);
    service.addListener([self] {
        if (self)
            self->take();
    });
}

// Compares the service with the copies, so a refresh that changes nothing causes no rebuild of the
// pane. Each copy is replaced before its signal goes out, because the slots read it back through
// this model.
void CalendarPaneModel::take() {
    if (m_service.access() != m_access) {
        m_access = m_service.access();
        emit accessChanged();
    }
    if (m_service.calendars() != m_calendars) {
        m_calendars = m_service.calendars();
        emit calendarsChanged();
    }
}

QString CalendarPaneModel::accessText() const {
    return CalendarPaneRules::accessText(m_access);
}

void CalendarPaneModel::allowAccess() {
    // There is no prompt to show and no privacy page: the store is asked again.
    m_service.requestAccess();
}

// The first entry has an empty id and the default's name, or "Calendar" if there is no index or no
// default. The others follow, sorted by name in the user's language. With A as default and B and C
// besides, an empty setting gives A, B, C; with A's own id stored, A is listed twice, once under
// each id.
QList<CalendarPaneModel::CalendarApp> CalendarPaneModel::calendarApps() const {
    const QString stored = m_settings.value(Setting::calendarOpenWith());
    const std::optional<DesktopEntry> standard = m_apps ? m_apps->defaultFor(calendarType) : std::nullopt;
    QList<CalendarApp> apps{{QString(), standard ? standard->name : tr("Calendar")}};
    QList<DesktopEntry> others = m_apps ? m_apps->applicationsFor({calendarType}) : QList<DesktopEntry>();
    std::ranges::sort(others, [](const DesktopEntry& a, const DesktopEntry& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    for (const DesktopEntry& entry : others) {
        // The default is listed first already, unless it was chosen by its own id.
        if (standard && entry.id == standard->id && stored != entry.id)
            continue;
        apps.append({entry.id, entry.name});
    }
    // An application that is stored but no longer found stays in the list under its id, so the
    // menu still has an item for the current setting.
    if (!stored.isEmpty() &&
        std::ranges::none_of(apps, [&](const CalendarApp& app) { return app.id == stored; }))
        apps.append({stored, stored});
    return apps;
}

bool CalendarPaneModel::countsForMenuBar(const QString& id) const {
    return CalendarPaneRules::countsForMenuBar(m_settings.value(Setting::calendarMenuBarCalendars()), id);
}

// The rule gets the ids of the known calendars along with the stored value and works out the new
// value to store. The ids come from the copy, the same list the pane's switches are built from.
void CalendarPaneModel::setCountsForMenuBar(const QString& id, bool on) {
    QStringList ids;
    for (const CalendarInfo& calendar : std::as_const(m_calendars))
        ids.append(calendar.id);
    m_settings.set(
        Setting::calendarMenuBarCalendars(),
        CalendarPaneRules::settingCounts(m_settings.value(Setting::calendarMenuBarCalendars()), ids, id, on));
}

} // namespace brindlet
