#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/CalendarReminder.h"
#include "core/Calendar/MonthGrid.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class QMenu;

namespace brindlet {

// What the Calendar column's views ask of their controller: every decision goes back to it, and
// it answers by showing the views again. Main thread only.
class CalendarColumnActions {
public:
    struct Neighbor {
        MonthGrid grid;
        QDateTime selected;
        QList<CalendarEvent> events;
    };

    virtual ~CalendarColumnActions() = default;

    virtual CalendarMath calendar() const = 0;
    virtual QDateTime now() const = 0;
    virtual QDateTime selectedDay() const = 0;
    virtual QString emptyDayText() const = 0;
    virtual QList<CalendarEvent> events(const QDateTime& day) const = 0;
    virtual QList<CalendarReminder> reminders(const QDateTime& day) const = 0;
    virtual QList<CalendarInfo> reminderLists() const = 0;

    virtual void select(const QDateTime& date) = 0;
    virtual void selectAnnouncingMonth(const QDateTime& date) = 0;
    virtual void goToMonth(const QDateTime& month) = 0;
    virtual Neighbor neighbor(int offset) const = 0;

    virtual void allowAccess() = 0;
    virtual void refreshCalendars() = 0;
    virtual bool selectTab(int number) = 0;

    virtual bool isSearching() const = 0;
    virtual void beginSearch() = 0;
    virtual void exitSearch() = 0;
    // The search field's text changed.
    virtual void searchTextChanged(const QString& text) = 0;
    // Shows the event's day in the month with the event selected.
    virtual void openEvent(const CalendarEvent& event) = 0;
    virtual void join(const QUrl& callLink) = 0;
    // Opens the event form for a new event on the day, or for an event shown in a row.
    virtual void newEvent(const QDateTime& day) = 0;
    virtual void edit(const CalendarEvent& event) = 0;
    virtual void edit(const CalendarReminder& reminder) = 0;
    virtual void setCompleted(const CalendarReminder& reminder, bool completed) = 0;
    virtual void allowReminderAccess() = 0;
    // The context menu of an event or reminder row.
    virtual std::unique_ptr<QMenu> itemMenu(const CalendarEvent& event) = 0;
    virtual std::unique_ptr<QMenu> itemMenu(const CalendarReminder& reminder) = 0;

    // Dragging an event row onto a day: ids are occurrence ids, days the days dragged from and to.
    virtual bool canCopy(const CalendarEvent& event) const = 0;
    virtual bool canCopy(const QString& occurrenceID, const QDateTime& to) const = 0;
    virtual bool canMove(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) const = 0;
    virtual void copy(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) = 0;
    virtual void move(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) = 0;
};

} // namespace brindlet
