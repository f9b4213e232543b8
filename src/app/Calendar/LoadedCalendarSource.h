#pragma once

#include "core/Calendar/CalendarSource.h"

#include <QObject>
#include <functional>
#include <memory>

namespace brindlet {

// A calendar source made once the event loop runs, so that what it loads (the calendar store's
// module and the libraries under it) costs the start nothing. Calls made before then wait and are
// passed on in order; a source that cannot be made leaves the calendars without access: reads
// answer empty, writes fail.
class LoadedCalendarSource : public QObject, public CalendarSource {
    Q_OBJECT

public:
    using Make = std::function<std::unique_ptr<CalendarSource>()>;
    explicit LoadedCalendarSource(Make make, QObject* parent = nullptr);
    ~LoadedCalendarSource() override;

    // The calendar store's module, loaded now, keeping its records in the data folder; nullptr
    // (logged) when it cannot be.
    static std::unique_ptr<CalendarSource> loadStoreModule(const QString& dataFolder);

    CalendarAccess access() const override;
    QFuture<CalendarAccess> requestAccess() override;
    QFuture<QList<CalendarInfo>> calendars() override;
    QFuture<QList<CalendarEvent>> events(const QDateTime& from, const QDateTime& to) override;
    QFuture<CalendarResult> saveEvent(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                      EditSpan span) override;
    QFuture<CalendarResult> deleteEvent(const CalendarEvent& event, EditSpan span) override;

    CalendarAccess reminderAccess() const override;
    QFuture<CalendarAccess> requestReminderAccess() override;
    QFuture<QList<CalendarInfo>> reminderLists() override;
    QFuture<std::optional<QString>> defaultReminderList() override;
    QFuture<QList<CalendarReminder>> reminders(const QDateTime& from, const QDateTime& to) override;
    QFuture<CalendarResult> saveReminder(const ReminderDraft& draft,
                                         const std::optional<CalendarReminder>& editing) override;
    QFuture<CalendarResult> setCompleted(const CalendarReminder& reminder, bool completed) override;
    QFuture<CalendarResult> deleteReminder(const CalendarReminder& reminder) override;

    void refreshAccounts() override;

private:
    void make();
    CalendarAccess accessOf(CalendarAccess (CalendarSource::*ask)() const) const;
    // The call's answer from the source, or `missing` without one; later when it is not made yet.
    template <typename T> QFuture<T> pass(std::function<QFuture<T>(CalendarSource&)> call, T missing);
    QFuture<CalendarResult> write(std::function<QFuture<CalendarResult>(CalendarSource&)> call);

    Make m_make;
    std::unique_ptr<CalendarSource> m_source;
    bool m_made = false;
    QList<std::function<void()>> m_waiting;
};

} // namespace brindlet
