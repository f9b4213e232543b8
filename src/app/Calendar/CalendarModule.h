#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "app/StatusItem/MeetingMenuItems.h"

#include <QString>
#include <memory>
#include <optional>

namespace brindlet {

class CalendarController;
class CalendarService;
class CalendarSource;
class MeetingWatcher;
class SleepMonitor;
struct AppPlatform;

// Calendars and reminders: the calendar service over the platform's calendar store, the meeting
// watcher behind the status item's meeting text and the join reminder, and the calendar column.
class CalendarModule : public AppModule {
    Q_OBJECT

public:
    CalendarModule(const AppContext& context, const AppPlatform& platform);
    ~CalendarModule() override;

    void start() override;
    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;
    SettingsPaneView settingsPane(SettingsPaneHost& host) override;

    CalendarService& service() const { return *m_service; }
    // The clipboard history's monitor, through which the column copies texts.
    // Made by start().
    MeetingWatcher* meetings() const { return m_meetings.get(); }
    // The status menu's items for the shown meeting; nothing when none is shown.
    std::optional<MeetingMenuItems> meetingMenuItems();

signals:
    // The status item's meeting text, or nothing when no meeting is shown.
    void meetingTextChanged(const std::optional<QString>& text);

private:
    const AppContext m_context;
    const AppPlatform& m_platform;
    std::unique_ptr<CalendarSource> m_source;
    std::unique_ptr<SleepMonitor> m_sleep;
    std::unique_ptr<CalendarService> m_service;
    std::unique_ptr<MeetingWatcher> m_meetings;
    std::weak_ptr<CalendarController> m_column;
};

} // namespace brindlet
