// libical's headers come first: they define plain macros and names that must not meet Qt's.
#include <libical/ical.h>

#include "platform/CalendarStore/ICalMappingDetail.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

namespace brindlet::ICalMapping {

using namespace detail;

namespace {

// 5,356,800 seconds, taken off the start of the range in reminders().
constexpr qint64 completedLookBack = 62LL * 86400;

QString gone() {
    //: Calendar: error on saving, moving, duplicating or deleting an event that was deleted or moved
    //: elsewhere
    return QCoreApplication::translate("brindlet::EdsCalendarSource", "The event is gone.");
}

std::optional<QString> optionalText(const char* s) {
    if (!s)
        return std::nullopt;
    return QString::fromUtf8(s);
}

// The old properties go first, so the kind occurs at most once afterwards. No value means no
// property, while an empty string still writes an empty one.
void setText(icalcomponent* c, icalproperty_kind kind, const std::optional<QString>& value) {
    removeAll(c, kind);
    if (!value)
        return;
    icalproperty* p = icalproperty_new(kind);
    icalproperty_set_value(p, icalvalue_new_text(value->toUtf8().constData()));
    icalcomponent_add_property(c, p);
}

// Full encoding percent-encodes spaces and non-ASCII characters, so the property holds plain
// ASCII.
void setUrl(icalcomponent* c, const std::optional<QUrl>& url) {
    removeAll(c, ICAL_URL_PROPERTY);
    if (url)
        icalcomponent_add_property(
            c, icalproperty_new_url(url->toString(QUrl::FullyEncoded).toUtf8().constData()));
}

// Both stamps come from the same moment in UTC, cut to whole seconds. Old ones are removed first,
// so a component that is changed many times does not collect them.
void stamp(icalcomponent* c, const QDateTime& now) {
    const icaltimetype t =
        icaltime_from_timet_with_zone(now.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    removeAll(c, ICAL_DTSTAMP_PROPERTY);
    removeAll(c, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(t));
    icalcomponent_add_property(c, icalproperty_new_lastmodified(t));
}

// --- participants ---

QString bareAddress(const QString& address) {
    QString a = address.trimmed();
    // 7 is the length of "mailto:". Prefix and case are dropped on both sides of a comparison, so
    // differing spellings of one address match.
    if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        a = a.mid(7);
    return a.toLower();
}

bool isUser(const QString& address, const Book& book) {
    const QString bare = bareAddress(address);
    // An empty address is nobody's; without this check it would match an empty entry among the
    // identities.
    if (bare.isEmpty())
        return false;
    if (!book.address.isEmpty() && bare == bareAddress(book.address))
        return true;
    return std::any_of(book.identities.cbegin(), book.identities.cend(),
                       [&](const QString& identity) { return bare == bareAddress(identity); });
}

struct Participation {
    bool isInvitation = false;
    bool isDeclined = false;
};

// An event is an invitation when it has an organizer who is not the user and at least one
// attendee. An organizer without attendees does not make one, so such an event stays editable in a
// writable book. The first attendee entry that is the user decides on declined; later ones are not
// looked at.
Participation participation(const ICalNode& c, const Book& book) {
    Participation out;
    const ICalNode::Property* organizer = c.first("ORGANIZER");
    const bool hasAttendees = c.first("ATTENDEE") != nullptr;
    out.isInvitation = organizer && hasAttendees && !isUser(organizer->text(), book);
    for (const ICalNode::Property& p : c.properties) {
        if (p.name != "ATTENDEE" || !isUser(p.text(), book))
            continue;
        out.isDeclined = p.param("PARTSTAT").toUpper() == "DECLINED";
        break;
    }
    return out;
}

// The draft's fields; the times only when asked, in the event's zone (dates in the book's).
void applyEventFields(icalcomponent* c, const EventDraft& draft, const Where& where, const QTimeZone& days,
                      bool times) {
    icalcomponent_set_summary(c, draft.title.toUtf8().constData());
    if (times) {
        const Where dayWhere = whereOf(days);
        setTime(c, ICAL_DTSTART_PROPERTY, draft.start, draft.isAllDay ? dayWhere : where, draft.isAllDay);
        // iCalendar allows DTEND or DURATION in an event but not both, and an end is written below
        // in either case.
        removeAll(c, ICAL_DURATION_PROPERTY);
        if (draft.isAllDay) {
            // The end is exclusive: the day after the last day.
            const QDate startDay = draft.start.toTimeZone(days).date();
            // Taking off one second keeps an end at midnight from adding a day: an end of 5 March
            // 00:00 falls back to 4 March and gives 5 March, while 5 March 10:00 gives 6 March.
            QDate endDay = draft.end.addSecs(-1).toTimeZone(days).date().addDays(1);
            // An all-day event lasts at least one day. With start and end both at 4 March 00:00
            // the line above gives 4 March, which becomes 5 March here.
            if (endDay <= startDay)
                endDay = startDay.addDays(1);
            setTime(c, ICAL_DTEND_PROPERTY, QDateTime(endDay, QTime(0, 0), days), dayWhere, true);
        } else {
            // An end before the start is raised to the start, which gives an event of no length.
            setTime(c, ICAL_DTEND_PROPERTY, std::max(draft.end, draft.start), where, false);
        }
    }
    setText(c, ICAL_LOCATION_PROPERTY, draft.text.location);
    setUrl(c, draft.text.url);
    setText(c, ICAL_DESCRIPTION_PROPERTY, draft.text.notes);
}

// --- reminders ---

std::optional<QDateTime> completedAt(icalcomponent* c) {
    icalproperty* p = first(c, ICAL_COMPLETED_PROPERTY);
    if (!p)
        return std::nullopt;
    // UTC is the fallback zone here, unlike DUE, which falls back to the book's zone.
    const icaltimetype t = icalproperty_get_completed(p);
    return toDateTime(t, zoneOf(p, t, QTimeZone::utc()));
}

// Either mark is enough, so reopening a reminder has to remove both, as completedReminder() does.
bool isCompleted(icalcomponent* c) {
    return icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED || first(c, ICAL_COMPLETED_PROPERTY);
}

struct Due {
    QDateTime at;
    bool hasTime = false;
};

std::optional<Due> dueOf(icalcomponent* c, const Book& book) {
    icalproperty* p = first(c, ICAL_DUE_PROPERTY);
    if (!p)
        return std::nullopt;
    const icaltimetype t = icalproperty_get_due(p);
    // A DUE that holds no usable time is treated as if the reminder had none.
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return std::nullopt;
    // A bare date is read in the book's zone and reported without a time; a date with a time uses
    // its own zone, with the book's as fallback.
    const QDateTime at = toDateTime(t, t.is_date ? book.zone : zoneOf(p, t, book.zone));
    if (!at.isValid())
        return std::nullopt;
    return Due{at, !t.is_date};
}

// When both moments are known they must lie less than a second apart. An alarm without a resolved
// moment counts when its offset is zero; one with a moment but no due date to compare never does.
bool isAtTime(const Alarm& alarm, const std::optional<QDateTime>& due) {
    if (due && alarm.at)
        return std::abs(alarm.at->msecsTo(*due)) < 1000;
    return !alarm.at && alarm.offset && *alarm.offset == 0;
}

} // namespace

namespace detail {

Component parse(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    icalcomponent* root = icalparser_parse_string(bytes.constData());
    if (!root)
        return {};
    const icalcomponent_kind kind = icalcomponent_isa(root);
    if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT)
        return Component(root);
    // The first event or to-do in the wrapper is taken and whatever stands beside it, such as time
    // zone definitions, is dropped.
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind k = icalcomponent_isa(c);
        if (k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT) {
            // The component must leave its parent before the parent is freed, since freeing a
            // component frees its children too.
            icalcomponent_remove_component(root, c);
            icalcomponent_free(root);
            return Component(c);
        }
    }
    icalcomponent_free(root);
    return {};
}

// The "_r" call returns memory that belongs to the caller, so it is freed here once copied into
// the QString.
QString text(icalcomponent* c) {
    char* s = icalcomponent_as_ical_string_r(c);
    const QString out = QString::fromUtf8(s);
    free(s);
    return out;
}

QString str(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

icalproperty* first(icalcomponent* c, icalproperty_kind kind) {
    return icalcomponent_get_first_property(c, kind);
}

void removeAll(icalcomponent* c, icalproperty_kind kind) {
    // The search starts afresh after each removal, as the removed property can no longer serve to
    // find the next. Removing only detaches it, hence the separate free.
    while (icalproperty* p = first(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

std::optional<QString> textOf(const ICalNode& c, const char* name) {
    const ICalNode::Property* p = c.first(name);
    if (!p)
        return std::nullopt;
    return p->text();
}

// The times and the rule come from the caller rather than from the component, which lets a changed
// occurrence carry its series' rule choice. A missing title becomes an empty string, while a
// missing location or notes stays unset.
CalendarEvent record(const ICalNode& c, const Book& book, const Timing& t, const RuleFacts& rule) {
    CalendarEvent e;
    e.eventID = itemID(book.uid, textOf(c, "UID").value_or(QString()));
    e.calendarID = book.uid;
    e.title = textOf(c, "SUMMARY").value_or(QString());
    e.start = t.start;
    e.end = t.end;
    e.isAllDay = t.isAllDay;
    e.location = textOf(c, "LOCATION");
    if (const ICalNode::Property* url = c.first("URL")) {
        const QUrl u(QString::fromUtf8(url->value.trimmed()));
        if (u.isValid() && !u.isEmpty())
            e.url = u;
    }
    e.notes = textOf(c, "DESCRIPTION");
    e.repeatRule = rule.choice;
    e.isRepeating = rule.repeats;
    const Participation part = participation(c, book);
    e.isInvitation = part.isInvitation;
    e.isDeclined = part.isDeclined;
    // An invitation is read-only even in a writable book.
    e.isReadOnly = !book.writable || part.isInvitation;
    e.alerts = alertsOf(c);
    return e;
}

// The range is half open, with an extra case for events of no length. For 10:00 to 11:00, an event
// from 09:00 to 10:00 is out, one of no length at 10:00 is in, and one at 11:00 is out.
bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from, const QDateTime& to) {
    return start < to && (end > from || (start == end && start >= from));
}

} // namespace detail

QString itemID(const QString& bookUid, const QString& uid) {
    return bookUid + QLatin1Char('/') + uid;
}

std::optional<std::pair<QString, QString>> splitItemID(const QString& id) {
    // The first slash splits, so a UID may contain slashes but a book's uid may not: "cal/a/b"
    // gives "cal" and "a/b". An empty half on either side makes the id malformed.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == id.size() - 1)
        return std::nullopt;
    return std::pair{id.left(slash), id.mid(slash + 1)};
}

namespace {

// Works in three passes whose order matters. The first collects the original starts that changed
// occurrences replace, which expand() needs in the second to leave them out of the series. The
// second also notes each series' rule choice, which the third gives to the changed occurrences.
// The result is therefore not sorted by time.
QList<CalendarEvent> eventsOf(const std::vector<ICalNode>& items, const Book& book, Zones& zones,
                              const QDateTime& from, const QDateTime& to, const Limits& limits) {
    // Occurrences moved or changed on their own replace the series' occurrence of that id.
    QHash<QString, QSet<qint64>> replaced;
    QHash<QString, std::optional<RepeatRule>> seriesChoices;
    for (const ICalNode& c : items) {
        if (const auto rid = recurrenceIdOf(c, zones))
            replaced[textOf(c, "UID").value_or(QString())].insert(rid->toSecsSinceEpoch());
    }
    QList<CalendarEvent> out;
    for (const ICalNode& c : items) {
        if (c.first("RECURRENCE-ID"))
            continue; // after the series, below
        const QString uid = textOf(c, "UID").value_or(QString());
        const auto t = timing(c, zones);
        if (!t) {
            qCInfo(Log::calendar) << "skipped an event without a start:" << itemID(book.uid, uid);
            continue;
        }
        const RuleFacts rule = ruleFacts(c);
        seriesChoices.insert(uid, rule.choice);
        expand(c, book, zones, *t, rule, replaced.value(uid), from, to, limits, out);
    }
    for (const ICalNode& c : items) {
        if (!c.first("RECURRENCE-ID"))
            continue;
        const auto t = timing(c, zones);
        // The occurrence's own times are tested, not its original ones: one moved from Monday to
        // Friday shows in a range covering just Friday, and not in one covering just Monday.
        if (!t || !overlaps(t->start, t->end, from, to))
            continue;
        const QString uid = textOf(c, "UID").value_or(QString());
        RuleFacts rule;
        // A changed occurrence has no rule of its own but belongs to a series, so it is marked
        // repeating even when that series is not in the list.
        rule.repeats = true;
        rule.choice = seriesChoices.value(uid, std::nullopt);
        out.append(record(c, book, *t, rule));
    }
    return out;
}

// Texts that do not parse or are no VEVENT are left out, so the result can be shorter than the
// list.
std::vector<ICalNode> eventItems(const QStringList& components) {
    std::vector<ICalNode> items;
    items.reserve(components.size());
    for (const QString& text : components) {
        auto item = ICalNode::parseItem(text.toUtf8());
        if (item && item->kind == "VEVENT")
            items.push_back(std::move(*item));
    }
    return items;
}

} // namespace

QList<CalendarEvent> events(const QStringList& components, const Book& book, const QDateTime& from,
                            const QDateTime& to, const Limits& limits) {
    Zones zones(book);
    // Plain UTC moments compare without asking a zone for its offsets.
    return eventsOf(eventItems(components), book, zones, from.toUTC(), to.toUTC(), limits);
}

// Gives nothing for text that does not parse or is no VTODO. An item without a due date is still
// returned here; reminders() is what drops it.
std::optional<CalendarReminder> reminder(const QString& component, const Book& book) {
    const Component c = parse(component);
    if (!c || icalcomponent_isa(c.get()) != ICAL_VTODO_COMPONENT)
        return std::nullopt;
    CalendarReminder r;
    r.id = itemID(book.uid, str(icalcomponent_get_uid(c.get())));
    r.listID = book.uid;
    r.title = str(icalcomponent_get_summary(c.get()));
    if (icalproperty* url = first(c.get(), ICAL_URL_PROPERTY)) {
        const QUrl u(str(icalproperty_get_url(url)));
        if (u.isValid())
            r.url = u;
    }
    r.notes = optionalText(icalcomponent_get_description(c.get()));
    if (const auto due = dueOf(c.get(), book)) {
        r.due = due->at;
        r.hasTime = due->hasTime;
    }
    r.isCompleted = isCompleted(c.get());
    const RuleFacts rule = ruleFacts(c.get());
    r.repeatRule = rule.choice;
    r.isRepeating = rule.repeats;
    if (r.hasTime && r.due) {
        for (const Alarm& a : alarmsOf(c.get())) {
            // The early alert is the first alarm before the due time, in seconds and negative: due
            // at 10:00 with an alarm at 09:45 gives -900. applyReminder() replaces that same
            // alarm, so the two must keep choosing alike.
            if (a.at && *a.at < *r.due) {
                r.earlyAlert = double(roundedSeconds(r.due->msecsTo(*a.at)));
                break;
            }
        }
    }
    if (icalproperty* p = first(c.get(), ICAL_PRIORITY_PROPERTY))
        r.priority = std::clamp(icalproperty_get_priority(p), 0, 9);
    r.isReadOnly = !book.writable;
    return r;
}

QList<CalendarReminder> reminders(const QStringList& components, const Book& book, const QDateTime& from,
                                  const QDateTime& to) {
    QList<CalendarReminder> open;
    QList<CalendarReminder> done;
    const QDateTime doneSince = from.addSecs(-completedLookBack);
    for (const QString& text : components) {
        auto r = reminder(text, book);
        // Reminders without a due date are left out, and so is one due exactly at the end of the
        // range.
        if (!r || !r->due || *r->due < from || *r->due >= to)
            continue;
        if (!r->isCompleted) {
            open.append(*r);
            continue;
        }
        // The record says that a reminder is completed but not when, so the text is parsed again
        // for the moment.
        const Component c = parse(text);
        const auto finished = completedAt(c.get());
        // A reminder marked completed by its status alone has no finishing time and is kept.
        if (!finished || *finished >= doneSince)
            done.append(*r);
    }
    // Open reminders come before completed ones, each group in the order of the input.
    return open + done;
}

// Expands the item again around the occurrence and looks for one starting at the same moment,
// rather than trusting an id the caller might hold. A match on a changed occurrence returns that
// occurrence's own component; a match on a plain one returns just the id it would have. The checks
// after the loop deal with items that no longer show anything at that start.
std::expected<std::optional<Found>, CalendarError> find(const QStringList& components, const Book& book,
                                                        const CalendarEvent& occurrence) {
    Zones zones(book);
    const std::vector<ICalNode> items = eventItems(components);
    std::optional<qsizetype> master;
    QHash<qint64, qsizetype> instances;
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
        // Changed occurrences are keyed by their original start in seconds; an item without such
        // an id is the series or single event itself.
        if (const auto rid = recurrenceIdOf(items[i], zones))
            instances.insert(rid->toSecsSinceEpoch(), i);
        else
            master = i;
    }
    if (!master && instances.isEmpty())
        return std::optional<Found>{};
    // Without a series component any changed occurrence stands in, to supply the timing that
    // recurrenceIdText() works from.
    const ICalNode& head = items[master ? *master : instances.begin().value()];
    const auto t = timing(head, zones);
    if (!t)
        return std::optional<Found>{};
    Found found;
    if (master)
        found.master = components[*master];
    // A changed occurrence on its own still belongs to a series, hence repeating without a master.
    found.repeats = ruleFacts(head).repeats || !master;
    // Looks the text up by UID and original start instead of by position.
    const auto textOfItem = [&](qsizetype index) {
        // The components and the items line up unless some text was no event at all.
        const QString uid = textOf(items[index], "UID").value_or(QString());
        for (const QString& text : components) {
            const auto item = ICalNode::parseItem(text.toUtf8());
            if (item && textOf(*item, "UID") == uid && item->first("RECURRENCE-ID") &&
                recurrenceIdOf(*item, zones) == recurrenceIdOf(items[index], zones))
                return text;
        }
        return QString();
    };

    // The occurrence within a second of its start, as the store now expands the item.
    const QList<CalendarEvent> near = eventsOf(items, book, zones, occurrence.start.addSecs(-1).toUTC(),
                                               occurrence.end.addSecs(1).toUTC(), Limits{});
    for (const CalendarEvent& e : near) {
        // The search range can also catch neighbours that merely overlap it, so the start decides,
        // to within a second.
        if (std::abs(e.start.msecsTo(occurrence.start)) >= 1000)
            continue;
        // A single event needs no id; recurrenceId stays empty and isFirst keeps its default of
        // true.
        if (!found.repeats)
            return found;
        // A moved occurrence keeps its original id; find which one this is.
        for (auto it = instances.cbegin(); it != instances.cend(); ++it) {
            const auto own = timing(items[it.value()], zones);
            // For a 10:00 occurrence moved to 14:00, the caller's 14:00 matches the component's
            // own start, while the key still says 10:00. The key goes into recurrenceAt, because
            // that is what ties the occurrence to its series.
            if (own && std::abs(own->start.msecsTo(occurrence.start)) < 1000) {
                found.instance = textOfItem(it.value());
                found.recurrenceAt = QDateTime::fromSecsSinceEpoch(it.key(), Qt::UTC);
                found.recurrenceId = recurrenceIdText(found.recurrenceAt, *t);
                // Compared by original start, so the first occurrence stays the first wherever it
                // was moved.
                found.isFirst = it.key() == t->start.toSecsSinceEpoch();
                return found;
            }
        }
        // An occurrence that was not moved has its own start as its id.
        found.recurrenceAt = e.start;
        found.recurrenceId = recurrenceIdText(e.start, *t);
        found.isFirst = std::abs(e.start.msecsTo(t->start)) < 1000;
        return found;
    }
    // What remains are changed occurrences at other times, and without the series there is nothing
    // else to match.
    if (!master)
        return std::unexpected(CalendarError{gone()});
    // The expansion showed nothing at this start, yet it is the item's own first start, so the
    // item still counts as found.
    if (std::abs(t->start.msecsTo(occurrence.start)) < 1000) {
        if (found.repeats) {
            found.recurrenceAt = t->start;
            found.recurrenceId = recurrenceIdText(t->start, *t);
        }
        return found;
    }
    // A single event moved elsewhere is still the same item, as its UID leaves no doubt. For a
    // series the start is what tells occurrences apart, so there the occurrence is gone.
    if (!occurrence.isRepeating && !found.repeats)
        return found;
    return std::unexpected(CalendarError{gone()});
}

QString withChangedText(const QString& instance, const EventDraft& draft, const CalendarEvent& editing) {
    const Component c = parse(instance);
    if (!c)
        return instance;
    // The draft is compared with the edited occurrence, not with this one. If the edit changes
    // just the location of a series titled "A", an occurrence titled "B" gets the new location and
    // keeps its title.
    if (draft.title != editing.title)
        icalcomponent_set_summary(c.get(), draft.title.toUtf8().constData());
    if (draft.text.location != editing.location)
        setText(c.get(), ICAL_LOCATION_PROPERTY, draft.text.location);
    if (draft.text.url != editing.url)
        setUrl(c.get(), draft.text.url);
    if (draft.text.notes != editing.notes)
        setText(c.get(), ICAL_DESCRIPTION_PROPERTY, draft.text.notes);
    return text(c.get());
}

// Text that does not parse gives an empty string, the same as a component without a UID.
QString uidOf(const QString& component) {
    const Component c = parse(component);
    return c ? str(icalcomponent_get_uid(c.get())) : QString();
}

QString withNewUid(const QString& component, const QString& uid) {
    const Component c = parse(component);
    if (!c)
        return {};
    icalcomponent_set_uid(c.get(), uid.toUtf8().constData());
    // Left in place, the id would mark the result as a changed occurrence of a series under the
    // new UID.
    removeAll(c.get(), ICAL_RECURRENCEID_PROPERTY);
    return text(c.get());
}

QString newEvent(const EventDraft& draft, const QString& uid, const Book& book, const QDateTime& now) {
    const Component c(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    icalcomponent_set_uid(c.get(), uid.toUtf8().constData());
    const icaltimetype created =
        icaltime_from_timet_with_zone(now.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    icalcomponent_add_property(c.get(), icalproperty_new_created(created));
    stamp(c.get(), now);
    // The component starts out blank, so the times are always written here, in the book's zone.
    applyEventFields(c.get(), draft, whereOf(book.zone), book.zone, true);
    writeRule(c.get(), draft.repeatRule);
    applyAlert(c.get(), draft, std::nullopt);
    return text(c.get());
}

QString changedEvent(const QString& component, const EventDraft& draft,
                     const std::optional<CalendarEvent>& editing, const Book& book, const QDateTime& now,
                     const QString& recurrenceId) {
    const Component c = parse(component);
    if (!c)
        return {};
    // The times as stored are read before the fields change: a time the draft keeps stays as
    // written, in its own zone, and a changed one is written in that zone too.
    Zones zones(book);
    const auto item = ICalNode::parseItem(component.toUtf8());
    const std::optional<Timing> before = item ? timing(*item, zones) : std::nullopt;
    // A time counts as kept when it is within a second of the stored one and the all-day choice is
    // the same. If any of the three differs, start and end are both rewritten.
    const bool sameTimes = before && before->isAllDay == draft.isAllDay &&
                           std::abs(before->start.msecsTo(draft.start)) < 1000 &&
                           std::abs(before->end.msecsTo(draft.end)) < 1000;
    // An all-day event has no zone to keep, so one that becomes timed takes the book's zone, as
    // does an event whose times could not be read.
    const Where where = before && !before->isAllDay ? before->where : whereOf(book.zone);
    stamp(c.get(), now);
    applyEventFields(c.get(), draft, where, book.zone, !sameTimes);
    if (!recurrenceId.isEmpty()) {
        // A single occurrence must not repeat: with the series' rule or extra dates left in, it
        // would describe a series of its own.
        removeAll(c.get(), ICAL_RRULE_PROPERTY);
        removeAll(c.get(), ICAL_RDATE_PROPERTY);
        removeAll(c.get(), ICAL_EXDATE_PROPERTY);
        // These properties are libical's notes on what it could not parse, not part of the event.
        removeAll(c.get(), ICAL_XLICERROR_PROPERTY);
        removeAll(c.get(), ICAL_RECURRENCEID_PROPERTY);
        const QByteArray rid = recurrenceId.toUtf8();
        icalproperty* p = icalproperty_new_recurrenceid(icaltime_from_string(rid.constData()));
        // A TZID goes only with a local time in a zone. An all-day id is a bare date, a UTC one
        // needs no zone name, and a floating one has none.
        if (before && !before->isAllDay && !before->where.zulu && !before->where.tzid.isEmpty())
            icalproperty_add_parameter(p, icalparameter_new_tzid(before->where.tzid.constData()));
        icalcomponent_add_property(c.get(), p);
    } else {
        const std::optional<RepeatRule> was = editing ? editing->repeatRule : std::nullopt;
        // A rule is rewritten only when the choice changed, so an untouched one keeps its stored
        // text, including any detail the choice does not express.
        if (!editing || draft.repeatRule != was)
            writeRule(c.get(), draft.repeatRule);
    }
    applyAlert(c.get(), draft, editing);
    return text(c.get());
}

namespace {

// Serves new and changed reminders alike; no previous reminder means everything counts as changed.
// Title, address and notes are written each time, while due date, alarms, rule and priority are
// touched only on a difference, so their stored form otherwise survives.
void applyReminder(icalcomponent* c, const ReminderDraft& draft,
                   const std::optional<CalendarReminder>& editing, const Book& book) {
    icalcomponent_set_summary(c, draft.title.toUtf8().constData());
    setUrl(c, draft.text.url);
    setText(c, ICAL_DESCRIPTION_PROPERTY, draft.text.notes);

    const bool isNew = !editing;
    const bool dueChanged = isNew || draft.due != editing->due || draft.hasTime != editing->hasTime;
    const bool earlyChanged = !isNew && draft.earlyAlert != editing->earlyAlert;
    if (dueChanged) {
        removeAll(c, ICAL_DUE_PROPERTY);
        // Without a due date the property stays removed; without a time it is written as a bare
        // date.
        if (draft.due)
            setTime(c, ICAL_DUE_PROPERTY, *draft.due, whereOf(book.zone), !draft.hasTime);
    }
    // The alarms follow the due time, so a change of either the due date or the early alert
    // rebuilds both of the alarms made below.
    if (dueChanged || earlyChanged) {
        const std::optional<QDateTime> oldDue = isNew ? std::nullopt : editing->due;
        QList<Alarm> alarms = alarmsOf(c);
        for (qsizetype i = 0; i < alarms.size(); ++i) {
            // At most one alarm at the old due time goes here, and at most one before it in the
            // next loop. With an old due of 10:00 and alarms at 10:00, 09:45 and 09:00 in that
            // order, the first two go and 09:00 stays.
            if (isAtTime(alarms[i], oldDue)) {
                alarms.removeAt(i);
                break;
            }
        }
        if (oldDue) {
            for (qsizetype i = 0; i < alarms.size(); ++i) {
                if (alarms[i].at && roundedSeconds(oldDue->msecsTo(*alarms[i].at)) < 0) {
                    alarms.removeAt(i);
                    break;
                }
            }
        }
        QList<icalcomponent*> order;
        for (const Alarm& a : alarms)
            order.append(a.component);
        // A reminder without a time gets no alarms of its own. Otherwise one is set at the due
        // time and, with an early alert of -900, another 15 minutes before it, both as fixed
        // moments rather than offsets.
        if (draft.hasTime && draft.due) {
            order.append(newAlarm(std::nullopt, *draft.due));
            if (draft.earlyAlert)
                order.append(
                    newAlarm(std::nullopt, draft.due->addSecs(qint64(std::llround(*draft.earlyAlert)))));
        }
        writeAlarms(c, order);
    }
    // Repeating needs a date to count from, so a reminder that loses its due date also loses its
    // rule, whatever the draft says.
    if (!draft.due)
        writeRule(c, RepeatRule::never);
    else if (isNew || draft.repeatRule != editing->repeatRule)
        writeRule(c, draft.repeatRule);
    if (isNew || draft.priority != editing->priority) {
        removeAll(c, ICAL_PRIORITY_PROPERTY);
        // 0 means no priority in iCalendar, the same as leaving the property out.
        if (draft.priority != 0)
            icalcomponent_add_property(c, icalproperty_new_priority(draft.priority));
    }
}

} // namespace

QString newReminder(const ReminderDraft& draft, const QString& uid, const Book& book, const QDateTime& now) {
    const Component c(icalcomponent_new(ICAL_VTODO_COMPONENT));
    icalcomponent_set_uid(c.get(), uid.toUtf8().constData());
    stamp(c.get(), now);
    // Passing no previous reminder makes applyReminder() write every field the draft sets.
    applyReminder(c.get(), draft, std::nullopt, book);
    return text(c.get());
}

QString changedReminder(const QString& component, const ReminderDraft& draft,
                        const std::optional<CalendarReminder>& editing, const Book& book,
                        const QDateTime& now) {
    const Component c = parse(component);
    // An empty result means that the stored text could not be parsed, so a caller has to check
    // before writing it back.
    if (!c)
        return {};
    stamp(c.get(), now);
    applyReminder(c.get(), draft, editing, book);
    return text(c.get());
}

QString completedReminder(const QString& component, bool completed, const QDateTime& now) {
    const Component c = parse(component);
    if (!c)
        return {};
    stamp(c.get(), now);
    // Completion is spread over three properties. All are cleared before any is set, so they
    // cannot contradict each other and a repeated call does not double them.
    removeAll(c.get(), ICAL_COMPLETED_PROPERTY);
    removeAll(c.get(), ICAL_PERCENTCOMPLETE_PROPERTY);
    removeAll(c.get(), ICAL_STATUS_PROPERTY);
    if (completed) {
        const icaltimetype t =
            icaltime_from_timet_with_zone(now.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
        icalcomponent_add_property(c.get(), icalproperty_new_completed(t));
        icalcomponent_add_property(c.get(), icalproperty_new_percentcomplete(100));
        icalcomponent_add_property(c.get(), icalproperty_new_status(ICAL_STATUS_COMPLETED));
    } else {
        // Reopening states the status outright; the finishing time and percentage stay removed, so
        // isCompleted() reads the item as open.
        icalcomponent_add_property(c.get(), icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    }
    return text(c.get());
}

} // namespace brindlet::ICalMapping
