#pragma once

#include "core/Calendar/CalendarAccess.h"
#include "core/Calendar/CalendarInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace brindlet {

class ApplicationIndex;
class CalendarService;
class SettingsStore;

// What the Calendar settings pane shows of the calendar service, kept in step with its refreshes,
// and the choices it stores. Main thread only.
class CalendarPaneModel : public QObject {
    Q_OBJECT

public:
    struct CalendarApp {
        QString id; // a desktop-entry id; "" for the desktop's default
        QString name;
        friend bool operator==(const CalendarApp&, const CalendarApp&) = default;
    };

    CalendarPaneModel(CalendarService& service, SettingsStore& settings,
                      std::shared_ptr<const ApplicationIndex> apps, QObject* parent = nullptr);

    CalendarAccess access() const { return m_access; }
    const QList<CalendarInfo>& calendars() const { return m_calendars; }
    QString accessText() const;
    // Asks the calendar store again; the answer arrives with the service's next refresh.
    void allowAccess();

    // The desktop's default for calendar files, the other applications that open them, and a
    // stored choice that is neither, as itself.
    QList<CalendarApp> calendarApps() const;

    bool countsForMenuBar(const QString& id) const;
    void setCountsForMenuBar(const QString& id, bool on);

signals:
    void accessChanged();
    void calendarsChanged();

private:
    void take();

    CalendarService& m_service;
    SettingsStore& m_settings;
    std::shared_ptr<const ApplicationIndex> m_apps;
    CalendarAccess m_access;
    QList<CalendarInfo> m_calendars;
};

} // namespace brindlet
