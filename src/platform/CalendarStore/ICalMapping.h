#pragma once

#include "core/Calendar/CalendarError.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarReminder.h"
#include "core/Calendar/EventDraft.h"
#include "core/Calendar/ReminderDraft.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <expected>
#include <optional>

namespace brindlet {

// iCalendar text (one VEVENT or VTODO, or a VCALENDAR holding them) to the calendar records and
// back. Pure: no store, no I/O; safe on any thread. A change starts from the stored text, so
// whatever the records do not show (other alarms, attendees, unknown properties) survives.
namespace ICalMapping {

// What the mapping needs to know of the calendar that holds the items.
struct Book {
    QString uid; // the store's calendar id; item ids are uid + "/" + the item's UID
    bool writable = true;
    QString address;                              // the user's address in this calendar; empty when unknown
    QStringList identities;                       // the user's other addresses (mail identities)
    QTimeZone zone = QTimeZone::systemTimeZone(); // for floating times, all-day items and new items
    // The store's own VTIMEZONE texts, by TZID, for zones whose names other programs made up.
    QHash<QString, QString> definedZones;
};

struct Limits {
    int occurrences = 2000; // per series and read
    int steps = 100000;     // rule steps walked per series and read
};

// Every occurrence of the components lying at least partly in [from, to). The components of one
// item (a series and its moved occurrences) come together in the list, as the store answers them.
QList<CalendarEvent> events(const QStringList& components, const Book& book, const QDateTime& from,
                            const QDateTime& to, const Limits& limits = {});

// The TZIDs the components name that are no zone others know by name: the store's definitions of
// these go into the book's definedZones.
QStringList unknownZones(const QStringList& components);

// A zone like the given one that other programs know by its name: the zone itself when they do,
// else one with the same offsets over the coming years, else UTC.
QTimeZone namedLike(const QTimeZone& zone);

// The UIDs of the repeating items among the components, found without parsing them.
QStringList seriesUids(const QStringList& components);

std::optional<CalendarReminder> reminder(const QString& component, const Book& book);
// Reminders due in [from, to): open ones, and completed ones finished no earlier than 62 days
// before from.
QList<CalendarReminder> reminders(const QStringList& components, const Book& book, const QDateTime& from,
                                  const QDateTime& to);

QString itemID(const QString& bookUid, const QString& uid);
// The calendar uid and the item's UID of an item id; nothing for a malformed id.
std::optional<std::pair<QString, QString>> splitItemID(const QString& id);

// The stored item that one occurrence names, found again among the components of its UID.
struct Found {
    QString master;         // the series, or the single event
    QString instance;       // the moved occurrence's own component, when it has one
    QString recurrenceId;   // the occurrence's id in the store's text form; empty for a single event
    QDateTime recurrenceAt; // the moment the id names
    bool repeats = false;
    bool isFirst = true; // the occurrence is the series' first
};
// Nothing when the item is gone; "The event is gone." when only a series at another time is.
std::expected<std::optional<Found>, CalendarError> find(const QStringList& components, const Book& book,
                                                        const CalendarEvent& occurrence);

// A new event's component with the given UID.
QString newEvent(const EventDraft& draft, const QString& uid, const Book& book, const QDateTime& now);
// The component changed to the draft. With a recurrence id the result is that occurrence alone
// (no rules of its own), else the whole item.
QString changedEvent(const QString& component, const EventDraft& draft,
                     const std::optional<CalendarEvent>& editing, const Book& book, const QDateTime& now,
                     const QString& recurrenceId = {});
// A series' component for its part from the occurrence whose original start is `split` on (the
// whole series without one): a counted rule counts only the occurrences left, and extra and
// excluded dates before the split go. When the series' start moves from `movedFrom` to `movedTo`,
// its extra and excluded dates and its rule's end move by as much of its own wall clock.
QString seriesFrom(const QString& component, const std::optional<QDateTime>& split,
                   const QDateTime& movedFrom, const QDateTime& movedTo, const Book& book);
// A series' component for its part before the occurrence whose original start is `split`: its
// rules end with the last occurrence before it, and extra and excluded dates from it on go.
QString seriesBefore(const QString& component, const QDateTime& split, const Book& book);
// The series with the occurrence a moved occurrence stands for excluded.
QString withExcluded(const QString& series, const QString& instance);
// The moved occurrences among an item's components.
struct Moved {
    QDateTime at; // the moment its id names
    QString id;   // its id in the store's text form
    QString component;
};
QList<Moved> movedOccurrences(const QStringList& components, const Book& book);
// A moved occurrence of the series as one of the series under the UID, its id moved with the
// series' start as seriesFrom() moves the series' dates.
QString occurrenceOf(const QString& instance, const QString& series, const QString& uid,
                     const QDateTime& movedFrom, const QDateTime& movedTo, const Book& book);

// A moved occurrence with the text fields (title, location, address, notes) the draft changed
// from the edited occurrence; the rest, its times above all, stays its own.
QString withChangedText(const QString& instance, const EventDraft& draft, const CalendarEvent& editing);

// The component as an item of its own under the UID (no longer one occurrence of another).
QString withNewUid(const QString& component, const QString& uid);
QString uidOf(const QString& component);

QString newReminder(const ReminderDraft& draft, const QString& uid, const Book& book, const QDateTime& now);
QString changedReminder(const QString& component, const ReminderDraft& draft,
                        const std::optional<CalendarReminder>& editing, const Book& book,
                        const QDateTime& now);
QString completedReminder(const QString& component, bool completed, const QDateTime& now);

} // namespace ICalMapping
} // namespace brindlet
