#pragma once

#include "core/Calendar/CalendarSource.h"

namespace brindlet {

// The calendar source while no calendar store can be reached: no access, nothing to read, every
// write refused, so nothing the user makes is taken and then lost.
class UnavailableCalendarSource final : public CalendarSource {
public:
    CalendarAccess access() const override { return CalendarAccess::denied; }
    QFuture<CalendarAccess> requestAccess() override;
    QFuture<QList<CalendarInfo>> calendars() override;
    QFuture<QList<CalendarEvent>> events(const QDateTime& from, const QDateTime& to) override;
    QFuture<CalendarResult> saveEvent(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                      EditSpan span) override;
    QFuture<CalendarResult> deleteEvent(const CalendarEvent& event, EditSpan span) override;
    CalendarAccess reminderAccess() const override { return CalendarAccess::denied; }
    QFuture<CalendarAccess> requestReminderAccess() override;
    QFuture<QList<CalendarInfo>> reminderLists() override;
    QFuture<std::optional<QString>> defaultReminderList() override;
    QFuture<QList<CalendarReminder>> reminders(const QDateTime& from, const QDateTime& to) override;
    QFuture<CalendarResult> saveReminder(const ReminderDraft& draft,
                                         const std::optional<CalendarReminder>& editing) override;
    QFuture<CalendarResult> setCompleted(const CalendarReminder& reminder, bool completed) override;
    QFuture<CalendarResult> deleteReminder(const CalendarReminder& reminder) override;
    void refreshAccounts() override {}
};

} // namespace brindlet
