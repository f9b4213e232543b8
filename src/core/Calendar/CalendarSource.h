#pragma once

#include "core/Calendar/CalendarAccess.h"
#include "core/Calendar/CalendarError.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarReminder.h"
#include "core/Calendar/EditSpan.h"
#include "core/Calendar/EventDraft.h"
#include "core/Calendar/ReminderDraft.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// The seam between the application and a calendar store. Callers are on the main thread; the
// futures finish there or anywhere (callers continue with a context). Answers are copies. Reads
// never fail: without full access they answer empty. Writes answer a CalendarError when refused.
class CalendarSource {
public:
    CalendarSource() = default;
    CalendarSource(const CalendarSource&) = delete;
    CalendarSource& operator=(const CalendarSource&) = delete;
    virtual ~CalendarSource();

    // Answered at once, without asking the user.
    virtual CalendarAccess access() const = 0;
    virtual QFuture<CalendarAccess> requestAccess() = 0;
    virtual QFuture<QList<CalendarInfo>> calendars() = 0;
    // Every occurrence lying at least partly between the two moments, in no promised order.
    virtual QFuture<QList<CalendarEvent>> events(const QDateTime& from, const QDateTime& to) = 0;
    // A new event when editing is absent, else changes the edited occurrence over the span.
    virtual QFuture<CalendarResult> saveEvent(const EventDraft& draft,
                                              const std::optional<CalendarEvent>& editing, EditSpan span) = 0;
    virtual QFuture<CalendarResult> deleteEvent(const CalendarEvent& event, EditSpan span) = 0;

    virtual CalendarAccess reminderAccess() const = 0;
    virtual QFuture<CalendarAccess> requestReminderAccess() = 0;
    virtual QFuture<QList<CalendarInfo>> reminderLists() = 0;
    virtual QFuture<std::optional<QString>> defaultReminderList() = 0;
    // Reminders due in [from, to), open and completed; none without a due date.
    virtual QFuture<QList<CalendarReminder>> reminders(const QDateTime& from, const QDateTime& to) = 0;
    virtual QFuture<CalendarResult> saveReminder(const ReminderDraft& draft,
                                                 const std::optional<CalendarReminder>& editing) = 0;
    virtual QFuture<CalendarResult> setCompleted(const CalendarReminder& reminder, bool completed) = 0;
    virtual QFuture<CalendarResult> deleteReminder(const CalendarReminder& reminder) = 0;

    // Returns at once; the store fetches from its accounts and announces changes later.
    virtual void refreshAccounts() = 0;

    // Called on the main thread whenever the store's content may have changed.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    const std::function<void()>& onChange() const { return m_onChange; }

protected:
    void notifyChange() const {
        if (m_onChange)
            m_onChange();
    }

private:
    std::function<void()> m_onChange;
};

} // namespace brindlet
