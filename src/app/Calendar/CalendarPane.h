#pragma once

#include "app/Kit/Settings/DisclosureRow.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "core/Settings/SettingsObservation.h"

#include <QPointer>

class QLabel;

namespace brindlet {

class CalendarPaneModel;
class SettingsButton;
class SettingsStore;
class SettingsSwitch;

// The Calendar pane: access to the calendar store, the next meeting in the tray, the join reminder
// and, in the Advanced area, the tray's lead time, call links, which calendars count for the tray
// and the application that opens events.
class CalendarPane : public SettingsForm {
    Q_OBJECT

public:
    CalendarPane(CalendarPaneModel& model, SettingsStore& settings, SettingsNavigation& navigation,
                 QWidget* parent = nullptr);

    DisclosureRow* calendarsRow() const { return m_calendarsRow; }

private:
    QList<SettingsSection> sections();
    QList<SettingsSection> advanced();
    QWidget* calendarSwitch(const QString& id, const QString& title, const QString& account,
                            const QList<double>& color);
    void showAccess();
    void showMenuBarState();

    CalendarPaneModel& m_model;
    SettingsStore& m_settings;
    QLabel* m_accessText = nullptr;
    SettingsButton* m_allow = nullptr;
    QList<QPointer<QWidget>> m_followMenuBar; // enabled while the tray shows the next meeting
    QList<std::pair<QString, QPointer<SettingsSwitch>>> m_calendarSwitches;
    QPointer<DisclosureRow> m_calendarsRow;
    bool m_calendarsOpen = false;
    SettingsObservation m_observation;
};

} // namespace brindlet
