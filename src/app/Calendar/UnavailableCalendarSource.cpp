/*
 * Answers each request here with a future that is already finished, so callers take the same path
 * as with a working source. Access requests give denied, reads give empty values, and writes go
 * through refused(), which carries the error text. Nothing is kept between calls, so they may come
 * in any order.
 */
#include "app/Calendar/UnavailableCalendarSource.h"

#include <QCoreApplication>

namespace brindlet {

namespace {

// Builds the failure anew on each call, so the message is translated with the translators
// installed at that moment. The error travels as the unexpected side of CalendarResult, not as an
// exception in the future.
QFuture<CalendarResult> refused() {
    //: Calendar: error when no calendar store can be reached
    return QtFuture::makeReadyFuture(CalendarResult(std::unexpected(CalendarError{
        QCoreApplication::translate("UnavailableCalendarSource", "No calendar store is available.")})));
}

} // namespace

QFuture<CalendarAccess> UnavailableCalendarSource::requestAccess() {
    return QtFuture::makeReadyFuture(CalendarAccess::denied);
}

QFuture<QList<CalendarInfo>> UnavailableCalendarSource::calendars() {
    return QtFuture::makeReadyFuture(QList<CalendarInfo>());
}

// An empty list looks the same as a range without events; only the access value tells the two
// apart.
QFuture<QList<CalendarEvent>> UnavailableCalendarSource::events(const QDateTime&, const QDateTime&) {
    return QtFuture::makeReadyFuture(QList<CalendarEvent>());
}

QFuture<CalendarResult> UnavailableCalendarSource::saveEvent(const EventDraft&,
                                                             const std::optional<CalendarEvent>&, EditSpan) {
    return refused();
}

QFuture<CalendarResult> UnavailableCalendarSource::deleteEvent(const CalendarEvent&, EditSpan) {
    return refused();
}

QFuture<CalendarAccess> UnavailableCalendarSource::requestReminderAccess() {
    return QtFuture::makeReadyFuture(CalendarAccess::denied);
}

QFuture<QList<CalendarInfo>> UnavailableCalendarSource::reminderLists() {
    return QtFuture::makeReadyFuture(QList<CalendarInfo>());
}

// No value at all, rather than an empty string that could be taken for a list.
QFuture<std::optional<QString>> UnavailableCalendarSource::defaultReminderList() {
    return QtFuture::makeReadyFuture(std::optional<QString>());
}

QFuture<QList<CalendarReminder>> UnavailableCalendarSource::reminders(const QDateTime&, const QDateTime&) {
    return QtFuture::makeReadyFuture(QList<CalendarReminder>());
}

QFuture<CalendarResult> UnavailableCalendarSource::saveReminder(const ReminderDraft&,
                                                                const std::optional<CalendarReminder>&) {
    return refused();
}

QFuture<CalendarResult> UnavailableCalendarSource::setCompleted(const CalendarReminder&, bool) {
    return refused();
}

QFuture<CalendarResult> UnavailableCalendarSource::deleteReminder(const CalendarReminder&) {
    return refused();
}

} // namespace brindlet
