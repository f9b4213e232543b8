/*
 * Serves calendars and reminders from Evolution Data Server. Reads ask EdsStore for each
 * calendar's components and let ICalMapping turn them into events or reminders on a worker thread,
 * which gets copies and touches no member. Writes go one at a time through a queue; a change to an
 * existing item reads what is stored anew, builds the new components and hands them to the store.
 * A change that covers two calendars is put in the journal before its first step, so that an
 * interruption can be finished later. Answers come back through callbacks that resolve the future
 * the caller holds.
 */
#include "platform/CalendarStore/EdsCalendarSource.h"

#include "core/Continuation.h"
#include "core/Log.h"
#include "platform/CalendarStore/EdsStore.h"
#include "platform/CalendarStore/ICalMapping.h"

#include <QDir>
#include <QPromise>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

namespace {

using Reach = EdsStore::Reach;

// A future that is finished before the caller sees it, for answers that need no wait.
template <typename T> QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// Held by shared pointer because a QPromise cannot be copied, while the std::function callbacks
// that carry it must be. The last callback to go takes the promise along, and a promise that goes
// unfinished cancels its future.
template <typename T> std::shared_ptr<QPromise<T>> started() {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// Ends the promise with its one result; a second call on the same promise would add nothing, so
// each path must come here once.
template <typename T> void fulfil(QPromise<T>& promise, T value) {
    promise.addResult(std::move(value));
    promise.finish();
}

CalendarError eventGone() {
    //: Calendar: error on saving, moving, duplicating or deleting an event that was deleted or moved
    //: elsewhere
    return {EdsCalendarSource::tr("The event is gone.")};
}

CalendarError calendarGone() {
    //: Event form: error on Save, the calendar was deleted elsewhere
    return {EdsCalendarSource::tr("The calendar is gone.")};
}

// The calendars could not be opened again after the service went: nothing was written.
CalendarError serviceAway() {
    //: Calendar: error on saving, moving or deleting while the calendar service (Evolution Data
    //: Server) does not answer; the form keeps what was typed
    return {EdsCalendarSource::tr(
        "The calendar service is not answering, so nothing was saved. Try again once it is back.")};
}

CalendarError reminderGone() {
    //: Reminder: error, the reminder was deleted elsewhere
    return {EdsCalendarSource::tr("The reminder is gone.")};
}

CalendarError listGone() {
    //: Reminder form: error on Save, the list was deleted elsewhere
    return {EdsCalendarSource::tr("The list is gone.")};
}

// Turns the store's convention, where no text means success, into the result callers get: nullopt
// becomes an empty result, a text becomes a CalendarError with that text.
CalendarResult resultOf(const std::optional<QString>& error) {
    if (error)
        return std::unexpected(CalendarError{*error});
    return {};
}

QString newUid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The form make-time takes in a query, in UTC: 10:00 on 1 May 2024 at UTC+2 becomes
// 20240501T080000Z.
QString timeText(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// A query for the items of these UIDs, each quoted as the query language's string.
QString uidQuery(const QStringList& uids) {
    QString query = QStringLiteral("(or");
    // Backslashes are doubled before the quotes are escaped; the other way round, the backslash
    // put before a quote would be doubled too and the quote would end the string. The UID a"b
    // gives (or (uid? "a\"b")).
    for (QString uid : uids) {
        uid.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        query += QStringLiteral(" (uid? \"%1\")").arg(uid);
    }
    return query + QLatin1Char(')');
}

// What stays of a series whose occurrences from the split on leave it: the series ending before
// it and the moved occurrences before it. Removing "this and future" in the store instead leaves
// the earlier moved occurrences it drops in its time-range answers, and the local calendar's file
// without the series at all.
QStringList partBefore(const QStringList& stored, const QString& master, const QDateTime& split,
                       const ICalMapping::Book& book) {
    QStringList out{ICalMapping::seriesBefore(master, split, book)};
    // Only occurrences strictly before the split stay. With a split at 15 May, the moved
    // occurrence of 8 May is kept and that of 15 May itself leaves with the later ones.
    for (const ICalMapping::Moved& o : ICalMapping::movedOccurrences(stored, book)) {
        if (o.at < split)
            out.append(o.component);
    }
    return out;
}

// What stays of a series when one of its moved occurrences leaves it: the series with that
// occurrence excluded and its other moved occurrences. The store's own removal of a moved
// occurrence leaves it in its time-range answers.
QStringList withoutMoved(const QStringList& stored, const ICalMapping::Found& item,
                         const ICalMapping::Book& book) {
    QStringList out{ICalMapping::withExcluded(item.master, item.instance)};
    // Occurrences are told apart by their place in the series, which is also what recurrenceAt
    // holds, and not by the time they were moved to.
    for (const ICalMapping::Moved& o : ICalMapping::movedOccurrences(stored, book)) {
        if (o.at != item.recurrenceAt)
            out.append(o.component);
    }
    return out;
}

// The components of every calendar of one kind, gathered on the main thread.
struct Gathering {
    // One entry per calendar that has answered, in the order of the answers, each with the mapping
    // data its texts must be read with.
    QList<std::pair<ICalMapping::Book, QStringList>> books;
    // Calendars still to answer. It is set to the full number before the first request, so the
    // answer that brings it to 0 is the last one and starts the mapping.
    int pending = 0;
};

} // namespace

EdsCalendarSource::EdsCalendarSource(QObject* parent)
    : EdsCalendarSource(std::make_unique<EdsStore>(), parent) {}

EdsCalendarSource::EdsCalendarSource(std::unique_ptr<EdsStore> store, QObject* parent)
    : EdsCalendarSource(std::move(store), EdsWriteJournal::defaultPath(), parent) {}

// The store passes from the unique pointer to this object, as its Qt child. Changes are connected
// before open() is called, so none that the opening brings is missed. The system's time zone is
// read once, here, and used for the mapping from then on.
EdsCalendarSource::EdsCalendarSource(std::unique_ptr<EdsStore> store, const QString& journal, QObject* parent)
    : QObject(parent), m_store(store.release()), m_journal(journal),
      m_zone(ICalMapping::namedLike(QTimeZone::systemTimeZone())) {
    m_store->setParent(this);
    m_journal.removeLeftovers();
    connect(m_store, &EdsStore::changed, this, [this] { notifyChange(); });
    open();
}

EdsCalendarSource::~EdsCalendarSource() {
    // The store may answer while it ends; it ends while this source is still whole.
    disconnect(m_store, nullptr, this, nullptr);
    // Deleted by hand, since as a mere child it would go only in the QObject destructor, after the
    // members of this class.
    delete m_store;
}

// Starts opening the calendars unless that is under way already. The outcome sets m_access, then
// those waiting in whenOpen() are answered and listeners are told. It may be called again after a
// refusal or when the service has gone away.
void EdsCalendarSource::open() {
    if (m_opening)
        return;
    // Without the GLib loop the store is not opened at all. m_opening stays false here, so
    // whenOpen() answers "denied" at once and does not wait for a callback that never comes.
    if (!EdsStore::runsOnGlibLoop()) {
        qCWarning(Log::calendar) << "calendars unavailable: Qt does not run the GLib event loop";
        m_access = CalendarAccess::denied;
        return;
    }
    // Set before the call, so that the callback can clear it even if the answer comes at once.
    m_opening = true;
    m_store->open([this](std::optional<QString> error) {
        m_opening = false;
        if (error) {
            qCWarning(Log::calendar) << "calendar store unreachable:" << *error;
            m_access = CalendarAccess::denied;
        } else {
            m_access = CalendarAccess::fullAccess;
            // A change of two calendars that a kill interrupted is finished before any other write.
            if (m_journal.pending()) {
                // Put at the front, ahead of writes that were queued while the calendars were
                // opening. If a write is running, runNextWrite() returns and the record is taken
                // up when that write ends.
                m_writes.push_front(finishingRecord());
                runNextWrite();
            }
        }
        // The list is emptied before the waiters run, so one that calls whenOpen() again is added
        // to a fresh list and not to the one being walked.
        const auto waiting = std::exchange(m_whenOpen, {});
        for (const auto& w : waiting)
            w();
        notifyChange();
    });
}

// Waits for an opening that is under way but starts none. Otherwise it answers at once with the
// present access, "denied" included, so callers must look at the value and not take the answer as
// leave to read.
QFuture<CalendarAccess> EdsCalendarSource::whenOpen() {
    if (!m_opening)
        return ready(access());
    auto promise = started<CalendarAccess>();
    m_whenOpen.append([this, promise] { fulfil(*promise, access()); });
    return promise->future();
}

CalendarAccess EdsCalendarSource::access() const {
    // While the calendar service is away the column says so, as when it cannot be reached.
    return m_access == CalendarAccess::fullAccess && m_store->isAway() ? CalendarAccess::denied : m_access;
}

CalendarAccess EdsCalendarSource::reminderAccess() const {
    return access();
}

QFuture<CalendarAccess> EdsCalendarSource::requestAccess() {
    // Access is there already, but listeners are still told, so that they read again as they would
    // after a fresh opening.
    if (access() == CalendarAccess::fullAccess) {
        notifyChange();
        return ready(m_access);
    }
    open();
    return whenOpen();
}

QFuture<CalendarAccess> EdsCalendarSource::requestReminderAccess() {
    return requestAccess();
}

// Collects what the mapping needs to know about a calendar. It is a snapshot: zone definitions
// that withZones() fetches later are not in it, so a caller that needs them must build the book
// after withZones() has finished. For a UID the store does not know, writable and address keep
// their initial values.
ICalMapping::Book EdsCalendarSource::mappingBook(const QString& uid) const {
    ICalMapping::Book b;
    b.uid = uid;
    b.zone = m_zone;
    if (const auto book = m_store->book(uid)) {
        b.writable = book->writable;
        b.address = book->address;
    }
    b.identities = m_store->identities();
    b.definedZones = m_definedZones.value(uid);
    return b;
}

// Puts the definitions of the zones that the components name, as far as bookUid's calendar
// supplied them, in front of the components. It looks only in the cache and asks the store for
// nothing, so withZones() must have run for the same calendar before. A zone that is not in the
// cache is passed over.
QStringList EdsCalendarSource::withDefinitions(const QString& bookUid, const QStringList& components) const {
    const QHash<QString, QString> defined = m_definedZones.value(bookUid);
    QStringList out;
    for (const QString& tzid : ICalMapping::unknownZones(components)) {
        if (defined.contains(tzid))
            out.append(defined.value(tzid));
    }
    return out + components;
}

// Makes sure the zones named in the texts have been asked for, then calls then. With nothing
// missing, then runs before this method returns; otherwise it runs with the last answer. Callers
// must be ready for both.
void EdsCalendarSource::withZones(const QString& bookUid, const QStringList& texts,
                                  std::function<void()> then) {
    const QHash<QString, QString> known = m_definedZones.value(bookUid);
    QStringList missing;
    for (const QString& tzid : ICalMapping::unknownZones(texts)) {
        if (!known.contains(tzid))
            missing.append(tzid);
    }
    if (missing.isEmpty()) {
        then();
        return;
    }
    // Counts down over all the requests and is full before the first is sent, so then runs once
    // even if some answers come at once.
    auto pending = std::make_shared<qsizetype>(missing.size());
    for (const QString& tzid : missing) {
        m_store->timezone(bookUid, tzid, [this, bookUid, tzid, pending, then](QString text) {
            // An empty answer is not stored, so the zone counts as missing and is asked for again
            // the next time. It still counts as an answer, or then would never run.
            if (!text.isEmpty())
                m_definedZones[bookUid].insert(tzid, text);
            if (--*pending == 0)
                then();
        });
    }
}

// Writes whole components into a calendar in two passes: all of them with their zone definitions,
// then the series alone once more as they were sent. zonesFrom is the calendar whose definitions
// go along, which on a move is the one the item comes from.
void EdsCalendarSource::receive(const QString& book, const QString& zonesFrom, const QStringList& components,
                                std::function<void(std::optional<QString>)> done) {
    m_store->receive(book, withDefinitions(zonesFrom, components), [=, this](std::optional<QString> error) {
        // The components without a RECURRENCE-ID, that is, those that are not moved occurrences.
        // The newline in the search text ties the match to the start of a line, so the same word
        // within a title does not count.
        QStringList series;
        for (const QString& c : components)
            if (!c.contains(QLatin1String("\nRECURRENCE-ID")))
                series.append(c);
        if (error || series.isEmpty()) {
            done(error);
            return;
        }
        // Stored already: only the names and exclusions the store gave the series are at stake.
        // Moved occurrences written again would stay in the calendar's index twice.
        m_store->rewrite(book, series, [done](std::optional<QString> error) {
            // The items are in the calendar by now, so a refusal here is only logged and the write
            // counts as done. Reporting it would make the caller undo or repeat a change that did
            // take place.
            if (error)
                qCWarning(Log::calendar) << "series not written back as sent:" << *error;
            done(std::nullopt);
        });
    });
}

QList<CalendarInfo> EdsCalendarSource::infos(bool tasks) const {
    // Looks at m_access and not at access(), so a service that is away for a moment does not by
    // itself empty the list of calendars.
    if (m_access != CalendarAccess::fullAccess)
        return {};
    QList<CalendarInfo> out;
    for (const EdsStore::Book& b : m_store->books(tasks ? EdsStore::Kind::tasks : EdsStore::Kind::events)) {
        //: Calendar account of calendars that belong to no account
        const QString account = b.account.isEmpty() ? tr("Other") : b.account;
        out.append(CalendarInfo{b.uid, b.title, b.color, account, b.writable});
    }
    return out;
}

QFuture<QList<CalendarInfo>> EdsCalendarSource::calendars() {
    return continueOn(whenOpen(), this, [this](CalendarAccess) { return infos(false); });
}

QFuture<QList<CalendarInfo>> EdsCalendarSource::reminderLists() {
    return continueOn(whenOpen(), this, [this](CalendarAccess) { return infos(true); });
}

QFuture<std::optional<QString>> EdsCalendarSource::defaultReminderList() {
    return continueOn(whenOpen(), this, [this](CalendarAccess access) -> std::optional<QString> {
        // No access and no default list both end as nullopt: the empty UID stands for either.
        const QString uid = access == CalendarAccess::fullAccess ? m_store->defaultTaskList() : QString();
        if (uid.isEmpty())
            return std::nullopt;
        return uid;
    });
}

// Reads in up to three rounds per calendar: the objects in the range, then all components of the
// series among them, then the zones they name. The calendars are asked side by side; when the last
// one is complete, the texts are mapped together on a worker thread. Without access, or with an
// invalid range, the answer is an empty list.
QFuture<QList<CalendarEvent>> EdsCalendarSource::events(const QDateTime& from, const QDateTime& to) {
    auto promise = started<QList<CalendarEvent>>();
    continueOn(whenOpen(), this, [this, promise, from, to](CalendarAccess access) {
        const QList<EdsStore::Book> books = m_store->books(EdsStore::Kind::events);
        // The test for no calendars is needed and no mere shortcut: the promise is fulfilled by
        // the last calendar to answer, so with none to ask the future would never finish.
        if (access != CalendarAccess::fullAccess || books.isEmpty() || !from.isValid() || !to.isValid()) {
            fulfil(*promise, {});
            return;
        }
        const QString query = QStringLiteral("(occur-in-time-range? (make-time \"%1\") (make-time \"%2\"))")
                                  .arg(timeText(from), timeText(to));
        auto gathering = std::make_shared<Gathering>();
        gathering->pending = int(books.size());
        // Called once for each calendar. It holds the gathering and the promise by shared pointer,
        // which keeps both alive until the last answer, long after events() has returned.
        auto gathered = [this, gathering, promise, from, to](const ICalMapping::Book& book,
                                                             QStringList texts) {
            gathering->books.append({book, texts});
            if (--gathering->pending > 0)
                return;
            // The worker works on its own copy of the gathered texts. The result comes back
            // through continueOn with this source as context, and only there is the promise
            // fulfilled.
            continueOn(QtConcurrent::run([books = gathering->books, from, to] {
                           QList<CalendarEvent> out;
                           for (const auto& [book, texts] : books)
                               out += ICalMapping::events(texts, book, from, to);
                           return out;
                       }),
                       this, [promise](QList<CalendarEvent> out) { fulfil(*promise, std::move(out)); });
        };
        for (const EdsStore::Book& b : books) {
            const ICalMapping::Book book = mappingBook(b.uid);
            m_store->objects(b.uid, query, [this, book, gathered](QStringList texts) {
                // The range leaves out occurrences of a series moved elsewhere; they are asked for
                // by the series' UIDs.
                const auto mapped = [this, gathered](const QString& uid, const QStringList& texts) {
                    // The book is built again once the zones are known, since the one taken before
                    // the request may lack their definitions.
                    withZones(uid, texts,
                              [this, gathered, uid, texts] { gathered(mappingBook(uid), texts); });
                };
                // Without a series in the range there is nothing more to ask for, and an empty
                // list of UIDs would give a query with no condition in it.
                const QStringList series = ICalMapping::seriesUids(texts);
                if (series.isEmpty()) {
                    mapped(book.uid, texts);
                    return;
                }
                m_store->objects(book.uid, uidQuery(series), [book, mapped, texts](QStringList all) {
                    // The second answer holds much of the first again, and a component that is in
                    // both must not show twice. If the range gave the series A and the query by
                    // UID gives A and its moved occurrence B, the merged list is A, B. Components
                    // are compared by their whole text.
                    QSet<QString> seen(texts.cbegin(), texts.cend());
                    QStringList merged = texts;
                    for (const QString& t : all) {
                        if (!seen.contains(t))
                            merged.append(t);
                    }
                    mapped(book.uid, merged);
                });
            });
        }
    });
    return promise->future();
}

// Works like events() but in a single round per list, with the same countdown: the last list to
// answer starts the mapping. The range is applied by ICalMapping::reminders and not by the store.
QFuture<QList<CalendarReminder>> EdsCalendarSource::reminders(const QDateTime& from, const QDateTime& to) {
    auto promise = started<QList<CalendarReminder>>();
    continueOn(whenOpen(), this, [this, promise, from, to](CalendarAccess access) {
        const QList<EdsStore::Book> books = m_store->books(EdsStore::Kind::tasks);
        // As in events(), having no lists must be answered here, because otherwise no callback
        // would be left to fulfil the promise.
        if (access != CalendarAccess::fullAccess || books.isEmpty() || !from.isValid() || !to.isValid()) {
            fulfil(*promise, {});
            return;
        }
        auto gathering = std::make_shared<Gathering>();
        gathering->pending = int(books.size());
        for (const EdsStore::Book& b : books) {
            const ICalMapping::Book book = mappingBook(b.uid);
            // Completed items are judged by their completion date, which the query language
            // cannot ask for: every task is read and the mapping chooses.
            m_store->objects(
                b.uid, QStringLiteral("#t"), [this, gathering, book, promise, from, to](QStringList texts) {
                    gathering->books.append({book, texts});
                    if (--gathering->pending > 0)
                        return;
                    continueOn(QtConcurrent::run([books = gathering->books, from, to] {
                                   // Kept in two lists across all calendars, so that the open
                                   // reminders of every list come before the completed ones of
                                   // any; joining them per calendar would mix the two.
                                   QList<CalendarReminder> open;
                                   QList<CalendarReminder> done;
                                   for (const auto& [book, texts] : books) {
                                       for (const CalendarReminder& r :
                                            ICalMapping::reminders(texts, book, from, to))
                                           (r.isCompleted ? done : open).append(r);
                                   }
                                   return open + done;
                               }),
                               this,
                               [promise](QList<CalendarReminder> out) { fulfil(*promise, std::move(out)); });
                });
        }
    });
    return promise->future();
}

// --- writes ---

QFuture<CalendarResult> EdsCalendarSource::enqueue(Write write) {
    // The future ends when the write does, which may be after a wait for the service and after
    // repeated tries. If nothing else is being written, the write starts within this call.
    auto promise = started<CalendarResult>();
    m_writes.push_back({std::move(write), promise});
    runNextWrite();
    return promise->future();
}

// Takes the write at the front of the queue and runs it; m_writing keeps a second one from
// starting until it ends. Before the write itself come two checks: whether the service is away, in
// which case the calendars are opened again first, and whether a recorded change still has to be
// finished. Each path that gives up its turn clears m_writing and calls this method again, or the
// queue would stand still.
void EdsCalendarSource::runNextWrite() {
    if (m_writing || m_writes.empty())
        return;
    m_writing = true;
    // While the calendar service restarts, a write waits until the calendars are open again.
    if (m_store->isOpen() && m_store->isAway() && !std::exchange(m_writes.front().waited, true)) {
        // The outcome is not looked at here. The next pass asks isAway() again, and as waited is
        // now set, it goes on to the write or to the error without opening a second time.
        m_store->open([this](std::optional<QString>) {
            m_writing = false;
            runNextWrite();
        });
        return;
    }
    PendingWrite current = std::move(m_writes.front());
    m_writes.pop_front();
    // Still away once the calendars were opened again: no calendar can be found, and saying that
    // it is gone would be wrong.
    if (m_store->isOpen() && m_store->isAway()) {
        m_writing = false;
        // Only this write fails. The next one in the queue gets its own try at opening the
        // calendars.
        fulfil(*current.promise, CalendarResult(std::unexpected(serviceAway())));
        runNextWrite();
        return;
    }
    // A change of two calendars left on record while the service was away goes first.
    if (!std::exchange(current.afterRecord, true) && m_journal.pending()) {
        // The order matters: the write goes back first and the record is then put before it, so
        // the front of the queue reads record, write, rest. afterRecord is set by now, so the
        // write is not held back a second time.
        m_writes.push_front(std::move(current));
        m_writes.push_front(finishingRecord());
        m_writing = false;
        runNextWrite();
        return;
    }
    // The store's count of times the service went away, taken before the write. A different count
    // afterwards tells a failure caused by the service's absence from a refusal, which would only
    // be repeated.
    const int losses = m_store->losses();
    // A copy, because the callback keeps current and may put another function in current.write
    // while this one has not returned yet.
    const Write write = current.write;
    // The queue goes on only from this callback, so a write must call finish once on each of its
    // paths: without it all later writes wait forever, and a second call would let two run at
    // once.
    write([this, current, losses](CalendarResult result) mutable {
        m_writing = false;
        // The service went away under the write: it goes again once the service is back. Each
        // write reads what is stored anew and writes whole items, so a second try changes
        // nothing that the first one did.
        constexpr int tries = 3;
        // Both must hold: the write failed and the service went away meanwhile. Counting from 0,
        // the first and second such failure queue the write again and the third is reported to the
        // caller.
        if (!result && m_store->losses() != losses && ++current.tries < tries) {
            qCInfo(Log::calendar) << "the calendar service went away during a write; writing again";
            // Lets the next pass wait for the calendars to open once more; left set, the write
            // would fail as "not answering" while the service is still starting.
            current.waited = false;
            // What a change of two calendars has done already is on record: it is finished.
            if (m_journal.pending())
                current.write = [this](Finish finish) { finishRecorded(std::move(finish)); };
            // To the front and not the back, so that writes keep the order in which they were
            // asked for.
            m_writes.push_front(std::move(current));
            runNextWrite();
            return;
        }
        // Read before the result is moved into the promise, after which it can no longer be asked.
        const bool ok = result.has_value();
        fulfil(*current.promise, std::move(result));
        if (ok)
            notifyChange();
        runNextWrite();
    });
}

// A write that finishes the journal's change. Nobody holds its future, so a failure shows only in
// the log. afterRecord must be set: without it runNextWrite() would find the record pending and
// put another such write in front of this one, again and again.
EdsCalendarSource::PendingWrite EdsCalendarSource::finishingRecord() {
    PendingWrite write{[this](Finish finish) { finishRecorded(std::move(finish)); },
                       started<CalendarResult>()};
    write.afterRecord = true;
    return write;
}

// Creates a new item without making it twice when the write is repeated. The first run creates at
// once. Later runs look for the UID first, since the earlier one may have been stored before the
// service went away and its answer was lost. This works because uid and tried are shared by all
// runs of one write.
void EdsCalendarSource::createOnce(const QString& book, const QString& uid, const QString& text,
                                   const std::shared_ptr<bool>& tried, Finish finish) {
    const auto create = [this, book, text, finish] {
        m_store->create(book, text, [finish](std::expected<QString, QString> created) {
            finish(created ? CalendarResult{} : std::unexpected(CalendarError{created.error()}));
        });
    };
    if (!std::exchange(*tried, true)) {
        create();
        return;
    }
    // If the look-up fails, the item is created all the same, and the answer to that decides the
    // result.
    m_store->objectsForUid(book, uid, [finish, create](std::expected<QStringList, QString> stored) {
        if (stored && !stored->isEmpty())
            finish({});
        else
            create();
    });
}

// Adds the zones one after the other, calling itself with the rest, and ends at the first error.
// An empty list is a success that is reported before the method returns.
void EdsCalendarSource::addZones(const QString& book, QStringList zones,
                                 std::function<void(std::optional<QString>)> done) {
    if (zones.isEmpty()) {
        done(std::nullopt);
        return;
    }
    // Taken off the list before the callback copies it, so that the copy holds only the zones
    // still to be added.
    const QString zone = zones.takeFirst();
    m_store->addTimezone(book, zone, [=, this](std::optional<QString> error) {
        if (error)
            done(error);
        else
            addZones(book, zones, done);
    });
}

// Puts an item, or a part of one, in its new place and then takes it out of the old one. An empty
// kept means that the old item is removed by uid, recurrenceId and reach; otherwise kept is
// written in its place. Adding comes first, so an interruption may leave the item in both
// calendars but never in neither.
void EdsCalendarSource::createThenRemove(const QString& toBook, const QString& text,
                                         const QStringList& occurrences, const QString& fromBook,
                                         const QString& uid, const QString& recurrenceId, int reach,
                                         const QStringList& kept, Finish finish) {
    if (!kept.isEmpty() && toBook == fromBook) {
        // A split within one calendar is one write, the part that stays with the part that leaves:
        // two would leave the later occurrences twice when the second never comes.
        receive(fromBook, fromBook, kept + QStringList{text} + occurrences,
                [finish](std::optional<QString> error) { finish(resultOf(error)); });
        return;
    }
    // No call covers two calendars: the plan is on disk before the first step, so that a start
    // after a kill finishes it.
    using Step = EdsWriteJournal::Step;
    // The plan as runSteps() reads it: a step with components is a write, one without is a
    // removal. The components are paired with the calendar that defines their zones, here
    // fromBook, because toBook may not know them.
    const Step add{toBook, QStringList{text} + occurrences, fromBook, {}, {}, 0};
    const Step take = kept.isEmpty() ? Step{fromBook, {}, {}, uid, recurrenceId, reach}
                                     : Step{fromBook, kept, fromBook, {}, {}, 0};
    if (!m_journal.record({add, take})) {
        //: Calendar: error on moving an event or reminder to another calendar when its plan cannot be
        //: written to the disk first
        finish(std::unexpected(CalendarError{tr("The change could not be recorded on the disk.")}));
        return;
    }
    // A step refused while the service stays is no interruption: nothing is left to finish. One
    // that failed because the service went away leaves the record, which the next try finishes.
    const int losses = m_store->losses();
    // Ends the change with an error. Whether the record goes depends on the count of losses, and
    // it is this record that runNextWrite() looks for when it queues the write again.
    const auto failed = [=, this](const QString& error) {
        if (m_store->losses() == losses)
            m_journal.clear();
        finish(std::unexpected(CalendarError{error}));
    };
    // The second half, run once the copy is in place. newUid is the UID the copy has in toBook,
    // needed to take it back if the old item cannot be removed.
    const auto removeOld = [=, this](const QString& newUid) {
        const auto removed = [=, this](std::optional<QString> error) {
            // Three outcomes: success clears the record. A failure with the service gone leaves
            // both the copy and the record, so that the next try removes the old item. A refusal
            // takes the copy back, so that the item is not left in both calendars.
            if (!error) {
                m_journal.clear();
                finish({});
                return;
            }
            if (m_store->losses() != losses) {
                failed(*error);
                return;
            }
            // The caller gets the error of the removal, not that of the undo, which is only
            // logged. It is reported after the undo has been answered, so the next write does not
            // start in between.
            m_store->remove(toBook, newUid, {}, Reach::all, [=](std::optional<QString> undoError) {
                if (undoError)
                    qCWarning(Log::calendar) << "moved copy not taken back:" << *undoError;
                failed(*error);
            });
        };
        removeOrKeep(fromBook, uid, recurrenceId, reach, kept, removed);
    };
    // A single item goes through create(), which reports the UID it was stored under; that UID,
    // and not the one in the text, is used for the undo.
    if (occurrences.isEmpty()) {
        m_store->create(toBook, text, [=](std::expected<QString, QString> created) {
            if (created)
                removeOld(*created);
            else
                failed(created.error());
        });
        return;
    }
    // A series with moved occurrences goes in one write.
    receive(toBook, fromBook, QStringList{text} + occurrences, [=](std::optional<QString> error) {
        if (error)
            failed(*error);
        else
            removeOld(ICalMapping::uidOf(text));
    });
}

// Carries out what the journal holds, either as a write of its own or in place of a write that the
// service's absence cut short. No record means the change is complete, so that counts as success.
void EdsCalendarSource::finishRecorded(Finish finish) {
    const auto steps = m_journal.pending();
    if (!steps) {
        finish({});
        return;
    }
    qCInfo(Log::calendar) << "finishing a change of two calendars that was interrupted";
    // Compared again after the steps: if the service goes away once more, the record stays for a
    // later try.
    const int losses = m_store->losses();
    runSteps(*steps, [this, finish, losses](std::optional<QString> error) {
        if (error)
            qCWarning(Log::calendar) << "interrupted change not finished:" << *error;
        // Refused while the service stays, it would be refused again: the record goes.
        if (!error || m_store->losses() == losses)
            m_journal.clear();
        finish(resultOf(error));
    });
}

// Runs recorded steps in order and stops at the first error, calling itself with the rest. The
// steps may have been done in part or in full before, so each must come to the same end when done
// again.
void EdsCalendarSource::runSteps(QList<EdsWriteJournal::Step> steps,
                                 std::function<void(std::optional<QString>)> done) {
    if (steps.isEmpty()) {
        done(std::nullopt);
        return;
    }
    const EdsWriteJournal::Step step = steps.takeFirst();
    // Captured after takeFirst(), so the copy in the callback holds only the steps that remain.
    const auto next = [this, steps, done](std::optional<QString> error) {
        if (error)
            done(error);
        else
            runSteps(steps, done);
    };
    // Having components is what marks a step as a write. The zones are fetched first because after
    // a restart the cache is empty, and receive() would then send the components without their
    // definitions.
    if (!step.components.isEmpty()) {
        // Written in place of what the calendar holds of the item, whether the first time got there
        // or not.
        withZones(step.zonesFrom, step.components,
                  [this, step, next] { receive(step.book, step.zonesFrom, step.components, next); });
        return;
    }
    // A removal looks first whether the item is still there, so that one that was carried out
    // before the interruption is not taken for a failure.
    m_store->objectsForUid(
        step.book, step.uid, [this, step, next](std::expected<QStringList, QString> stored) {
            if (!stored) {
                next(stored.error());
                return;
            }
            if (stored->isEmpty()) {
                next(std::nullopt); // removed the first time
                return;
            }
            // Taken just before the removal, so that an absence during an earlier step is not held
            // against this one.
            const int losses = m_store->losses();
            m_store->remove(step.book, step.uid, step.recurrenceId, Reach(step.reach),
                            [this, next, losses](std::optional<QString> error) {
                                // An occurrence removed the first time is refused now; only the
                                // service's absence leaves the step to do.
                                if (error && m_store->losses() == losses) {
                                    qCInfo(Log::calendar) << "recorded removal not made again:" << *error;
                                    error.reset();
                                }
                                next(error);
                            });
        });
}

// Takes an item or a part of it out of a calendar. With kept given, uid, recurrenceId and reach
// play no part: what stays is written over the old item, which makes the rest disappear.
void EdsCalendarSource::removeOrKeep(const QString& book, const QString& uid, const QString& recurrenceId,
                                     int reach, const QStringList& kept,
                                     std::function<void(std::optional<QString>)> done) {
    if (kept.isEmpty())
        m_store->remove(book, uid, recurrenceId, Reach(reach), std::move(done));
    else
        receive(book, book, kept, std::move(done));
}

// Creates an event, or passes an edit on to writeEvent(). The work happens when the queue gets to
// it, so the draft and the event are copied into the write.
QFuture<CalendarResult> EdsCalendarSource::saveEvent(const EventDraft& draft,
                                                     const std::optional<CalendarEvent>& editing,
                                                     EditSpan span) {
    // Chosen outside the write, like tried below, so that each repeated run uses the same UID and
    // createOnce() can find what an earlier run stored.
    const QString uid = newUid();
    auto tried = std::make_shared<bool>(false);
    return enqueue([this, draft, editing, span, uid, tried](Finish finish) {
        // Looked up when the write runs and not when it is queued, since the calendar may be
        // deleted in between. A task list under that UID is refused like a missing calendar.
        const auto target = m_store->book(draft.calendarID);
        if (!target || target->kind != EdsStore::Kind::events) {
            finish(std::unexpected(calendarGone()));
            return;
        }
        if (editing) {
            writeEvent(draft, *editing, span, std::move(finish));
            return;
        }
        const QString text =
            ICalMapping::newEvent(draft, uid, mappingBook(draft.calendarID), QDateTime::currentDateTimeUtc());
        createOnce(draft.calendarID, uid, text, tried, std::move(finish));
    });
}

// The common start of changes to an existing item: splits the ID into calendar and UID, reads the
// stored components, fetches their zones and then calls then. If it calls finish, then does not
// run; if it runs then, finish is left to that. An empty list of components is passed on and must
// be handled there.
void EdsCalendarSource::withStored(
    const QString& itemID, CalendarResult malformed, const Finish& finish,
    std::function<void(const QString&, const QString&, const QStringList&)> then) {
    const auto ids = ICalMapping::splitItemID(itemID);
    if (!ids) {
        // What an unreadable ID means is up to the caller: edits pass a "gone" error, deletions an
        // empty result, as there is nothing left to delete.
        finish(malformed);
        return;
    }
    const auto [book, uid] = *ids;
    m_store->objectsForUid(
        book, uid,
        [this, finish, then = std::move(then), book, uid](std::expected<QStringList, QString> texts) {
            if (!texts) {
                finish(std::unexpected(CalendarError{texts.error()}));
                return;
            }
            // The texts are copied into the callback, because the zones may arrive after this
            // answer has gone. By the time then runs, mappingBook() for this calendar includes the
            // definitions that were found.
            withZones(book, *texts, [then, book, uid, texts = *texts] { then(book, uid, texts); });
        });
}

// Chooses between three ways to store an edit. A whole item that stays in its calendar is changed
// in place, and so is a single occurrence that stays. Anything else, a move to another calendar or
// a change from one occurrence on, builds a separate item and hands it to createThenRemove()
// together with what stays behind.
void EdsCalendarSource::writeEvent(const EventDraft& draft, const CalendarEvent& editing, EditSpan span,
                                   Finish finish) {
    withStored(
        editing.eventID, std::unexpected(eventGone()), finish,
        [=, this](const QString& fromBook, const QString& uid, const QStringList& stored) {
            const ICalMapping::Book book = mappingBook(fromBook);
            const auto found = ICalMapping::find(stored, book, editing);
            if (!found) {
                finish(std::unexpected(found.error()));
                return;
            }
            if (!*found) {
                finish(std::unexpected(eventGone()));
                return;
            }
            const ICalMapping::Found item = **found;
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // Changing "this and future" from the first occurrence on leaves nothing before it, so
            // it is treated as a change of the whole series. Changing only the first occurrence of
            // a series is not whole.
            const bool whole = !item.repeats || (span == EditSpan::futureEvents && item.isFirst);
            const bool moves = draft.calendarID != fromBook;
            if (whole && !moves) {
                // A series moved in time takes its excluded dates and moved occurrences along.
                const QString series =
                    item.repeats
                        ? ICalMapping::seriesFrom(item.master, std::nullopt, editing.start, draft.start, book)
                        : item.master;
                // These four texts are also carried over to occurrences moved on their own. If
                // none of them differs, such occurrences need writing only when their place in the
                // series shifts.
                const bool textChanges = draft.title != editing.title ||
                                         draft.text.location != editing.location ||
                                         draft.text.url != editing.url || draft.text.notes != editing.notes;
                QStringList moved;
                bool changes = false;
                if (item.repeats) {
                    for (const ICalMapping::Moved& o : ICalMapping::movedOccurrences(stored, book)) {
                        moved.append(ICalMapping::withChangedText(
                            ICalMapping::occurrenceOf(o.component, item.master, uid, editing.start,
                                                      draft.start, book),
                            draft, editing));
                        // The place is read back from the rebuilt occurrence and compared with the
                        // stored one. When a series goes from 10:00 to 11:00, the moved occurrence
                        // that stood for 10:00 now stands for 11:00 and must be written with the
                        // series, or it would no longer match any occurrence.
                        changes = changes || textChanges ||
                                  ICalMapping::movedOccurrences({moved.last()}, book).value(0).at != o.at;
                    }
                }
                const QString changed = ICalMapping::changedEvent(series, draft, editing, book, now);
                const auto done = [finish](std::optional<QString> e) { finish(resultOf(e)); };
                // With changed occurrences, the series and all its moved occurrences go in one
                // write. Without, modifying the series alone is enough and the stored occurrences
                // are left as they are.
                if (changes)
                    receive(fromBook, fromBook, QStringList{changed} + moved, done);
                else
                    m_store->modify(fromBook, changed, Reach::all, done);
                return;
            }
            if (span == EditSpan::thisEvent && !whole && !moves) {
                // An occurrence that was changed on its own before is the base for the next
                // change, so that its earlier changes are kept; otherwise the series' own
                // component is.
                const QString base = item.instance.isEmpty() ? item.master : item.instance;
                m_store->modify(fromBook,
                                ICalMapping::changedEvent(base, draft, editing, book, now, item.recurrenceId),
                                Reach::thisOne, [finish](std::optional<QString> e) { finish(resultOf(e)); });
                return;
            }
            // The rest becomes an item of its own, then leaves the old one: moving to another
            // calendar, or changing this and the following occurrences.
            const QString copyUid = moves ? uid : newUid();
            // The zones stay as the calendar the event comes from defines them.
            ICalMapping::Book target = mappingBook(draft.calendarID);
            target.definedZones = book.definedZones;
            EventDraft copyDraft = draft;
            QString base = item.master;
            QStringList follow;
            QStringList kept;
            // One occurrence going to another calendar becomes an event without repetition there.
            // If it had been moved before, kept rewrites the series without it; if not, kept stays
            // empty and the store removes the occurrence from the series.
            if (span == EditSpan::thisEvent && !whole) {
                copyDraft.repeatRule = RepeatRule::never;
                base = item.instance.isEmpty() ? item.master : item.instance;
                if (!item.instance.isEmpty())
                    kept = withoutMoved(stored, item, book);
            } else if (item.repeats) {
                // The series' own part: what it counts, its dates and its moved occurrences.
                const std::optional<QDateTime> split =
                    whole ? std::nullopt : std::optional(item.recurrenceAt);
                // No split means the whole series goes. With one, base is the series from the
                // split on, while kept, set next, is the part before it; the two use the same
                // split, so no occurrence falls into both or neither.
                base = ICalMapping::seriesFrom(item.master, split, editing.start, draft.start, book);
                if (split)
                    kept = partBefore(stored, item.master, *split, book);
                // The counterpart to partBefore(). With a split at 15 May, the moved occurrence of
                // 8 May is skipped here, as kept has it, and that of 22 May follows the new series
                // under copyUid.
                for (const ICalMapping::Moved& o : ICalMapping::movedOccurrences(stored, book)) {
                    if (split && o.at < *split)
                        continue;
                    follow.append(ICalMapping::withChangedText(
                        ICalMapping::occurrenceOf(o.component, item.master, copyUid, editing.start,
                                                  draft.start, target),
                        draft, editing));
                }
            }
            const QString text = ICalMapping::changedEvent(ICalMapping::withNewUid(base, copyUid), copyDraft,
                                                           editing, target, now);
            // Tells the store how much to remove from the old item. It counts only when kept is
            // empty, since otherwise the old item is rewritten and not removed.
            const Reach reach = whole                         ? Reach::all
                                : span == EditSpan::thisEvent ? Reach::thisOne
                                                              : Reach::thisAndFuture;
            const QString recurrenceId = whole ? QString() : item.recurrenceId;
            // Zones the event's calendar defines go with it to the other calendar first.
            QStringList zones;
            // Only a move needs this, since within one calendar the definitions are there already.
            // Occurrences are searched as well, because they may name a zone that the series does
            // not.
            for (const QString& tzid : ICalMapping::unknownZones(QStringList{text} + follow)) {
                if (moves && book.definedZones.contains(tzid))
                    zones.append(book.definedZones.value(tzid));
            }
            // Nothing of the event has been written at this point, so if a zone is refused the
            // edit ends here with nothing to undo.
            addZones(draft.calendarID, zones, [=, this](std::optional<QString> error) {
                if (error) {
                    finish(std::unexpected(CalendarError{*error}));
                    return;
                }
                createThenRemove(draft.calendarID, text, follow, fromBook, uid, recurrenceId, int(reach),
                                 kept, finish);
            });
        });
}

QFuture<CalendarResult> EdsCalendarSource::deleteEvent(const CalendarEvent& event, EditSpan span) {
    return enqueue([this, event, span](Finish finish) { removeEvent(event, span, std::move(finish)); });
}

// Deletes an event, an occurrence or the rest of a series. An ID that cannot be read and an event
// that is no longer found both count as success, since what was asked for is already so; a failed
// look-up is still an error.
void EdsCalendarSource::removeEvent(const CalendarEvent& event, EditSpan span, Finish finish) {
    withStored(event.eventID, {}, finish,
               [=, this](const QString& bookUid, const QString& uid, const QStringList& stored) {
                   const ICalMapping::Book book = mappingBook(bookUid);
                   const auto found = ICalMapping::find(stored, book, event);
                   if (!found) {
                       finish(std::unexpected(found.error()));
                       return;
                   }
                   if (!*found) {
                       finish({}); // already gone
                       return;
                   }
                   const ICalMapping::Found& item = **found;
                   // The same rule as in writeEvent(): deleting from the first occurrence on
                   // deletes the whole item, so that no series without occurrences is left behind.
                   const bool whole = !item.repeats || (span == EditSpan::futureEvents && item.isFirst);
                   const Reach reach = whole                         ? Reach::all
                                       : span == EditSpan::thisEvent ? Reach::thisOne
                                                                     : Reach::thisAndFuture;
                   // Filled where the store's own removal is not used: for "this and future" with
                   // the part before the split, for a moved occurrence with the series without it.
                   // In the other cases it stays empty and removeOrKeep() lets the store remove.
                   QStringList kept;
                   if (reach == Reach::thisAndFuture)
                       kept = partBefore(stored, item.master, item.recurrenceAt, book);
                   else if (reach == Reach::thisOne && !item.instance.isEmpty())
                       kept = withoutMoved(stored, item, book);
                   removeOrKeep(bookUid, uid, whole ? QString() : item.recurrenceId, int(reach), kept,
                                [finish](std::optional<QString> e) { finish(resultOf(e)); });
               });
}

// The reminder's counterpart to saveEvent(), with the same UID and tried flag shared by repeated
// runs, and the target checked when the write runs: it must be a task list.
QFuture<CalendarResult> EdsCalendarSource::saveReminder(const ReminderDraft& draft,
                                                        const std::optional<CalendarReminder>& editing) {
    const QString uid = newUid();
    auto tried = std::make_shared<bool>(false);
    return enqueue([this, draft, editing, uid, tried](Finish finish) {
        const auto target = m_store->book(draft.listID);
        if (!target || target->kind != EdsStore::Kind::tasks) {
            finish(std::unexpected(listGone()));
            return;
        }
        if (editing) {
            writeReminder(draft, *editing, std::move(finish));
            return;
        }
        const QString text =
            ICalMapping::newReminder(draft, uid, mappingBook(draft.listID), QDateTime::currentDateTimeUtc());
        createOnce(draft.listID, uid, text, tried, std::move(finish));
    });
}

// Applies the draft to the stored component. Within the same list one modify() does it; to another
// list the reminder goes through the recorded add and remove, with no occurrences and nothing
// kept, so the old one is removed whole.
void EdsCalendarSource::writeReminder(const ReminderDraft& draft, const CalendarReminder& editing,
                                      Finish finish) {
    withStored(editing.id, std::unexpected(reminderGone()), finish,
               [=, this](const QString& fromBook, const QString& uid, const QStringList& stored) {
                   if (stored.isEmpty()) {
                       finish(std::unexpected(reminderGone()));
                       return;
                   }
                   const QString text =
                       ICalMapping::changedReminder(stored.first(), draft, editing, mappingBook(draft.listID),
                                                    QDateTime::currentDateTimeUtc());
                   if (draft.listID == fromBook) {
                       m_store->modify(fromBook, text, Reach::all,
                                       [finish](std::optional<QString> e) { finish(resultOf(e)); });
                       return;
                   }
                   createThenRemove(draft.listID, text, {}, fromBook, uid, {}, int(Reach::all), {}, finish);
               });
}

// Changes the completion in the component as it is stored now, not in the copy the caller read
// earlier, so that edits made elsewhere since then are not overwritten.
QFuture<CalendarResult> EdsCalendarSource::setCompleted(const CalendarReminder& reminder, bool completed) {
    return enqueue([this, reminder, completed](Finish finish) {
        withStored(reminder.id, std::unexpected(reminderGone()), finish,
                   [=, this](const QString& bookUid, const QString&, const QStringList& stored) {
                       if (stored.isEmpty()) {
                           finish(std::unexpected(reminderGone()));
                           return;
                       }
                       const QString text = ICalMapping::completedReminder(stored.first(), completed,
                                                                           QDateTime::currentDateTimeUtc());
                       m_store->modify(bookUid, text, Reach::all,
                                       [finish](std::optional<QString> e) { finish(resultOf(e)); });
                   });
    });
}

// Removes the whole item. As with events, an unreadable ID counts as already deleted.
QFuture<CalendarResult> EdsCalendarSource::deleteReminder(const CalendarReminder& reminder) {
    return enqueue([this, reminder](Finish finish) {
        withStored(reminder.id, {}, finish,
                   [=, this](const QString& bookUid, const QString& uid, const QStringList& stored) {
                       if (stored.isEmpty()) {
                           finish({}); // already gone
                           return;
                       }
                       m_store->remove(bookUid, uid, {}, Reach::all,
                                       [finish](std::optional<QString> e) { finish(resultOf(e)); });
                   });
    });
}

// An absent service is met with a new opening, which also picks up a pending record. With access
// in place the store is refreshed. If access was refused for another reason nothing happens here;
// requestAccess() is the way to try again.
void EdsCalendarSource::refreshAccounts() {
    if (m_store->isAway())
        open();
    else if (m_access == CalendarAccess::fullAccess)
        m_store->refresh();
}

} // namespace brindlet

// The module's entry, which the application looks up by name when it loads the module.
extern "C" Q_DECL_EXPORT brindlet::CalendarSource* brindletNewCalendarSource(const QString& dataFolder) {
    // The source is created without a parent, so it belongs to the caller, who must delete it. The
    // journal lies in the given folder: "/data" gives /data/calendar-write.json. The same folder
    // must be passed at the next start for an interrupted change to be found.
    return new brindlet::EdsCalendarSource(std::make_unique<brindlet::EdsStore>(),
                                           QDir(dataFolder).filePath(QStringLiteral("calendar-write.json")));
}
