#pragma once

#include "core/Calendar/CalendarSource.h"
#include "platform/CalendarStore/EdsWriteJournal.h"

#include <QHash>
#include <QObject>
#include <QPromise>
#include <QTimeZone>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class EdsStore;
namespace ICalMapping {
struct Book;
}

// The user's calendars and task lists in Evolution Data Server. Store calls run on the main
// thread's GLib loop; mapping runs on a worker over copies of the items' text. Writes go one at
// a time, each one create, modify or remove of a changed copy. Item ids are the calendar's uid,
// "/" and the item's UID, so one invitation in two calendars gives two events.
class EdsCalendarSource : public QObject, public CalendarSource {
    Q_OBJECT

public:
    explicit EdsCalendarSource(QObject* parent = nullptr);
    // Over a store of the caller's, which the source takes.
    explicit EdsCalendarSource(std::unique_ptr<EdsStore> store, QObject* parent = nullptr);
    // With the record of changes of two calendars at a path of the caller's.
    EdsCalendarSource(std::unique_ptr<EdsStore> store, const QString& journal, QObject* parent = nullptr);
    ~EdsCalendarSource() override;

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
    using Finish = std::function<void(CalendarResult)>;
    using Write = std::function<void(Finish)>;

    void open();
    QFuture<CalendarAccess> whenOpen();
    ICalMapping::Book mappingBook(const QString& uid) const;
    // Learns the calendar's definitions of the zones the texts name by names of their own, then
    // goes on; mappingBook() hands them to the mapping.
    void withZones(const QString& bookUid, const QStringList& texts, std::function<void()> then);
    // The components after the calendar's definitions of the zones they name by names of their own,
    // for writes that carry their zones.
    QStringList withDefinitions(const QString& bookUid, const QStringList& components) const;
    // Writes the components of one or more items in one receive, which the store takes in place
    // of what it holds of them, then their series once more as they were sent: a receive renames
    // the zones it names after the store's own and excludes the dates of moved occurrences in
    // floating time. Zones defined by names of their own come from the calendar `zonesFrom`.
    void receive(const QString& book, const QString& zonesFrom, const QStringList& components,
                 std::function<void(std::optional<QString>)> done);
    QList<CalendarInfo> infos(bool tasks) const;
    QFuture<CalendarResult> enqueue(Write write);
    void runNextWrite();
    // Creates a new item; made again after the service went away under it, it first looks
    // whether the first try was written (`tried` is shared by the tries).
    void createOnce(const QString& book, const QString& uid, const QString& text,
                    const std::shared_ptr<bool>& tried, Finish finish);

    // Reads the stored texts of an item: `malformed` answers an id that names none, a failed read
    // finishes with the store's error, else `then(book, uid, texts)` goes on.
    void withStored(const QString& itemID, CalendarResult malformed, const Finish& finish,
                    std::function<void(const QString&, const QString&, const QStringList&)> then);
    void writeEvent(const EventDraft& draft, const CalendarEvent& editing, EditSpan span, Finish finish);
    void removeEvent(const CalendarEvent& event, EditSpan span, Finish finish);
    void writeReminder(const ReminderDraft& draft, const CalendarReminder& editing, Finish finish);
    // Creates the text in one calendar with the moved occurrences that follow it, then removes the
    // old item, or writes `kept` in its place when part of it stays; a refused step takes the new
    // copy away again, so nothing is left half-moved. Within one calendar, `kept` and the new item
    // go in one write; across two, the steps are recorded first, and a kill between them leaves
    // the record for finishRecorded().
    void createThenRemove(const QString& toBook, const QString& text, const QStringList& occurrences,
                          const QString& fromBook, const QString& uid, const QString& recurrenceId, int reach,
                          const QStringList& kept, Finish finish);
    // Removes an item, or what of it `kept` leaves out: the components in `kept` replace it.
    void removeOrKeep(const QString& book, const QString& uid, const QString& recurrenceId, int reach,
                      const QStringList& kept, std::function<void(std::optional<QString>)> done);
    // Makes every step of a recorded change again, each one whole in itself, and clears the record.
    void finishRecorded(Finish finish);
    void runSteps(QList<EdsWriteJournal::Step> steps, std::function<void(std::optional<QString>)> done);
    // Gives the calendar the zone definitions (VTIMEZONE texts) one after another.
    void addZones(const QString& book, QStringList zones, std::function<void(std::optional<QString>)> done);

    EdsStore* m_store;
    EdsWriteJournal m_journal;
    CalendarAccess m_access = CalendarAccess::notDetermined;
    bool m_opening = false;
    QList<std::function<void()>> m_whenOpen;
    struct PendingWrite {
        Write write;
        std::shared_ptr<QPromise<CalendarResult>> promise;
        int tries = 0;
        bool waited = false;      // for the service to come back
        bool afterRecord = false; // a change of two calendars on record was finished first
    };
    PendingWrite finishingRecord();
    std::deque<PendingWrite> m_writes;
    bool m_writing = false;
    QTimeZone m_zone;
    QHash<QString, QHash<QString, QString>> m_definedZones; // by calendar, then TZID
};

} // namespace brindlet
