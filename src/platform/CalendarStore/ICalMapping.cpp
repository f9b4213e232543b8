// libical's headers come first: they define plain macros and names that must not meet Qt's.
#include <libical/ical.h>

#include "platform/CalendarStore/ICalMapping.h"

#include "core/Log.h"
#include "platform/CalendarStore/ICalNode.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

namespace brindlet::ICalMapping {

namespace {

constexpr qint64 completedLookBack = 62LL * 86400;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QString gone() {
    //: Calendar: error on saving, moving, duplicating or deleting an event that was deleted or moved
    //: elsewhere
    return QCoreApplication::translate("brindlet::EdsCalendarSource", "The event is gone.");
}

// The first VEVENT or VTODO of the text, detached from any VCALENDAR around it.
Component parse(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    icalcomponent* root = icalparser_parse_string(bytes.constData());
    if (!root)
        return {};
    const icalcomponent_kind kind = icalcomponent_isa(root);
    if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT)
        return Component(root);
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind k = icalcomponent_isa(c);
        if (k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT) {
            icalcomponent_remove_component(root, c);
            icalcomponent_free(root);
            return Component(c);
        }
    }
    icalcomponent_free(root);
    return {};
}

QString text(icalcomponent* c) {
    char* s = icalcomponent_as_ical_string_r(c);
    const QString out = QString::fromUtf8(s);
    free(s);
    return out;
}

QString str(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

std::optional<QString> optionalText(const char* s) {
    if (!s)
        return std::nullopt;
    return QString::fromUtf8(s);
}

icalproperty* first(icalcomponent* c, icalproperty_kind kind) {
    return icalcomponent_get_first_property(c, kind);
}

void removeAll(icalcomponent* c, icalproperty_kind kind) {
    while (icalproperty* p = first(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

QString tzidOf(icalproperty* p) {
    icalparameter* tz = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    return tz ? str(icalparameter_get_tzid(tz)) : QString();
}

// Stores often prefix the Olson name with their own path.
QTimeZone zoneNamed(const QString& tzid, const QTimeZone& fallback) {
    if (tzid.isEmpty())
        return fallback;
    QString name = tzid;
    const int olson = name.indexOf(QLatin1String("/Olson_"));
    if (name.startsWith(QLatin1Char('/'))) {
        const int slash = name.indexOf(QLatin1Char('/'), olson >= 0 ? olson + 1 : 1);
        name = name.mid(slash + 1);
    }
    QTimeZone zone(name.toUtf8());
    if (zone.isValid())
        return zone;
    qCInfo(Log::calendar) << "unknown time zone" << tzid << "read as" << fallback.id();
    return fallback;
}

// Where a time property's wall clock lives: UTC, its TZID, or the book's zone when floating.
QTimeZone zoneOf(icalproperty* p, const icaltimetype& t, const QTimeZone& fallback) {
    if (icaltime_is_utc(t))
        return QTimeZone::utc();
    return zoneNamed(tzidOf(p), fallback);
}

QDateTime toDateTime(const icaltimetype& t, const QTimeZone& zone) {
    const QDate date(t.year, t.month, t.day);
    if (t.is_date)
        return QDateTime(date, QTime(0, 0), zone);
    return QDateTime(date, QTime(t.hour, t.minute, t.second), zone);
}

icaltimetype wallClock(const QDateTime& moment, const QTimeZone& zone, bool isDate) {
    const QDateTime local = moment.toTimeZone(zone);
    icaltimetype t = icaltime_null_time();
    t.year = local.date().year();
    t.month = local.date().month();
    t.day = local.date().day();
    t.is_date = isDate ? 1 : 0;
    if (!isDate) {
        t.hour = local.time().hour();
        t.minute = local.time().minute();
        t.second = local.time().second();
    }
    return t;
}

// A time property in the zone: UTC as "Z", any other zone by its TZID, a date as a date.
void setTime(icalcomponent* c, icalproperty_kind kind, const QDateTime& moment, const QTimeZone& zone,
             bool isDate) {
    removeAll(c, kind);
    icaltimetype t = wallClock(moment, zone, isDate);
    const bool utc = !isDate && zone == QTimeZone::utc();
    if (utc)
        t = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    icalproperty* p = icalproperty_new(kind);
    icalvalue* v = isDate ? icalvalue_new_date(t) : icalvalue_new_datetime(t);
    icalproperty_set_value(p, v);
    if (!isDate && !utc)
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.id().constData()));
    icalcomponent_add_property(c, p);
}

void setText(icalcomponent* c, icalproperty_kind kind, const std::optional<QString>& value) {
    removeAll(c, kind);
    if (!value)
        return;
    icalproperty* p = icalproperty_new(kind);
    icalproperty_set_value(p, icalvalue_new_text(value->toUtf8().constData()));
    icalcomponent_add_property(c, p);
}

void setUrl(icalcomponent* c, const std::optional<QUrl>& url) {
    removeAll(c, ICAL_URL_PROPERTY);
    if (url)
        icalcomponent_add_property(
            c, icalproperty_new_url(url->toString(QUrl::FullyEncoded).toUtf8().constData()));
}

void stamp(icalcomponent* c, const QDateTime& now) {
    const icaltimetype t =
        icaltime_from_timet_with_zone(now.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    removeAll(c, ICAL_DTSTAMP_PROPERTY);
    removeAll(c, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(t));
    icalcomponent_add_property(c, icalproperty_new_lastmodified(t));
}

// --- repeat rules ---

// A rule libical removed while reading leaves this note in its place; the item still repeats.
bool hasBrokenRule(icalcomponent* c) {
    for (icalproperty* p = first(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        if (str(icalproperty_get_xlicerror(p)).contains(QLatin1String("RRULE")))
            return true;
    }
    return false;
}

int weekdayCount(const icalrecurrencetype& r) {
    int n = 0;
    while (n < ICAL_BY_DAY_SIZE && r.by_day[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

bool isMondayToFriday(const icalrecurrencetype& r) {
    QSet<int> days;
    for (int i = 0; i < weekdayCount(r); ++i) {
        if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
            return false;
        days.insert(int(icalrecurrencetype_day_day_of_week(r.by_day[i])));
    }
    return days == QSet<int>{ICAL_MONDAY_WEEKDAY, ICAL_TUESDAY_WEEKDAY, ICAL_WEDNESDAY_WEEKDAY,
                             ICAL_THURSDAY_WEEKDAY, ICAL_FRIDAY_WEEKDAY};
}

std::optional<RepeatRule> choiceOf(const icalrecurrencetype& r) {
    const int interval = r.interval < 1 ? 1 : r.interval;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        return interval == 1 ? std::optional(RepeatRule::daily) : std::nullopt;
    case ICAL_WEEKLY_RECURRENCE:
        if (interval == 2)
            return RepeatRule::biweekly;
        if (interval != 1)
            return std::nullopt;
        if (isMondayToFriday(r))
            return RepeatRule::weekdays;
        return weekdayCount(r) <= 1 ? std::optional(RepeatRule::weekly) : std::nullopt;
    case ICAL_MONTHLY_RECURRENCE:
        return interval == 1 ? std::optional(RepeatRule::monthly) : std::nullopt;
    case ICAL_YEARLY_RECURRENCE:
        return interval == 1 ? std::optional(RepeatRule::yearly) : std::nullopt;
    default:
        return std::nullopt;
    }
}

struct RuleFacts {
    std::optional<RepeatRule> choice = RepeatRule::never;
    bool repeats = false;
    std::optional<icalrecurrencetype> rule; // expandable
};

// Rules whose every step needs a search through years of seconds, minutes or hours are read as
// repeating by no known rule; walking them could take minutes.
bool isSearchingSubDaily(const icalrecurrencetype& r) {
    if (r.freq != ICAL_SECONDLY_RECURRENCE && r.freq != ICAL_MINUTELY_RECURRENCE &&
        r.freq != ICAL_HOURLY_RECURRENCE)
        return false;
    return r.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           r.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

RuleFacts ruleFacts(icalcomponent* c) {
    RuleFacts facts;
    icalproperty* p = first(c, ICAL_RRULE_PROPERTY);
    if (!p) {
        if (hasBrokenRule(c)) {
            facts.choice = std::nullopt;
            facts.repeats = true;
        }
        return facts;
    }
    const icalrecurrencetype r = icalproperty_get_rrule(p);
    facts.repeats = true;
    if (r.freq == ICAL_NO_RECURRENCE || isSearchingSubDaily(r)) {
        qCInfo(Log::calendar) << "repeat rule of" << str(icalcomponent_get_uid(c)) << "not expanded";
        facts.choice = std::nullopt;
        return facts;
    }
    facts.choice = choiceOf(r);
    facts.rule = r;
    return facts;
}

std::optional<icalrecurrencetype> ruleFor(RepeatRule choice) {
    icalrecurrencetype r;
    icalrecurrencetype_clear(&r);
    r.interval = 1;
    switch (choice) {
    case RepeatRule::never:
        return std::nullopt;
    case RepeatRule::daily:
        r.freq = ICAL_DAILY_RECURRENCE;
        break;
    case RepeatRule::weekdays: {
        r.freq = ICAL_WEEKLY_RECURRENCE;
        const icalrecurrencetype_weekday days[] = {ICAL_MONDAY_WEEKDAY, ICAL_TUESDAY_WEEKDAY,
                                                   ICAL_WEDNESDAY_WEEKDAY, ICAL_THURSDAY_WEEKDAY,
                                                   ICAL_FRIDAY_WEEKDAY};
        for (int i = 0; i < 5; ++i)
            r.by_day[i] = short(days[i]);
        r.by_day[5] = ICAL_RECURRENCE_ARRAY_MAX;
        break;
    }
    case RepeatRule::weekly:
        r.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case RepeatRule::biweekly:
        r.freq = ICAL_WEEKLY_RECURRENCE;
        r.interval = 2;
        break;
    case RepeatRule::monthly:
        r.freq = ICAL_MONTHLY_RECURRENCE;
        break;
    case RepeatRule::yearly:
        r.freq = ICAL_YEARLY_RECURRENCE;
        break;
    }
    return r;
}

void writeRule(icalcomponent* c, std::optional<RepeatRule> choice) {
    removeAll(c, ICAL_RRULE_PROPERTY);
    removeAll(c, ICAL_XLICERROR_PROPERTY);
    if (const auto r = ruleFor(choice.value_or(RepeatRule::never)))
        icalcomponent_add_property(c, icalproperty_new_rrule(*r));
}

// --- alarms ---

struct Alarm {
    icalcomponent* component;
    std::optional<double> offset; // a trigger relative to the start
    std::optional<QDateTime> at;  // an absolute trigger
};

QList<Alarm> alarmsOf(icalcomponent* c) {
    QList<Alarm> out;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        Alarm alarm{a, std::nullopt, std::nullopt};
        if (icalproperty* trigger = first(a, ICAL_TRIGGER_PROPERTY)) {
            const icaltriggertype t = icalproperty_get_trigger(trigger);
            if (!icaltime_is_null_time(t.time)) {
                alarm.at = toDateTime(t.time, zoneOf(trigger, t.time, QTimeZone::utc()));
            } else {
                icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
                if (!related || icalparameter_get_related(related) == ICAL_RELATED_START)
                    alarm.offset = double(icaldurationtype_as_int(t.duration));
            }
        }
        out.append(alarm);
    }
    return out;
}

icalcomponent* newAlarm(std::optional<double> offset, std::optional<QDateTime> at) {
    icalcomponent* a = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype t;
    t.time = icaltime_null_time();
    t.duration = icaldurationtype_null_duration();
    if (at)
        t.time = icaltime_from_timet_with_zone(at->toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    else
        t.duration = icaldurationtype_from_int(int(std::llround(offset.value_or(0))));
    icalproperty* trigger = icalproperty_new_trigger(t);
    if (at)
        icalproperty_add_parameter(trigger, icalparameter_new_value(ICAL_VALUE_DATETIME));
    icalcomponent_add_property(a, trigger);
    icalcomponent_add_property(a, icalproperty_new_description("Reminder"));
    return a;
}

// Puts the alarms back in the given order, freeing the ones left out.
void writeAlarms(icalcomponent* c, const QList<icalcomponent*>& order) {
    QList<icalcomponent*> old;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        old.append(a);
    for (icalcomponent* a : old)
        icalcomponent_remove_component(c, a);
    for (icalcomponent* a : order)
        icalcomponent_add_component(c, a);
    for (icalcomponent* a : old) {
        if (!order.contains(a))
            icalcomponent_free(a);
    }
}

qint64 roundedSeconds(qint64 ms) {
    return qint64(std::llround(double(ms) / 1000.0));
}

// --- participants ---

QString bareAddress(const QString& address) {
    QString a = address.trimmed();
    if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        a = a.mid(7);
    return a.toLower();
}

bool isUser(const QString& address, const Book& book) {
    return !book.address.isEmpty() && bareAddress(address) == bareAddress(book.address);
}

struct Participation {
    bool isInvitation = false;
    bool isDeclined = false;
};

// --- events, read with the light reader ---

// Where a wall clock lives; UTC is kept apart because it needs no zone rules at all.
struct Where {
    bool utc = false;
    bool zulu = false; // written with "Z" rather than a zone name
    QTimeZone zone;    // unused when utc
};

// Made once: QTimeZone::utc() looks the zone up by name each time.
const QTimeZone& utcZone() {
    static const QTimeZone zone(0);
    return zone;
}

QDateTime at(const ICalNode::Time& t, const Where& where) {
    const QTime time = t.isDate ? QTime(0, 0) : t.time;
    if (where.utc)
        return QDateTime(t.date, time, Qt::UTC);
    return QDateTime(t.date, time, where.zone);
}

bool isUtcZone(const QTimeZone& zone) {
    static const QList<QByteArray> names{"UTC", "Etc/UTC", "Etc/GMT", "GMT", "Etc/Universal", "Etc/Zulu"};
    return names.contains(zone.id());
}

// Time zones by TZID, looked up once per read.
class Zones {
public:
    explicit Zones(const Book& book) : m_book{isUtcZone(book.zone), false, book.zone} {}

    const Where& book() const { return m_book; }

    Where of(const ICalNode::Property& p, const ICalNode::Time& t) {
        if (t.isUtc)
            return Where{true, true, {}};
        if (t.isDate)
            return m_book;
        const QByteArray tzid = p.param("TZID");
        if (tzid.isEmpty())
            return m_book;
        const auto it = m_named.constFind(tzid);
        if (it != m_named.cend())
            return *it;
        const QTimeZone zone = zoneNamed(QString::fromUtf8(tzid), m_book.zone);
        const Where where{isUtcZone(zone), false, zone};
        m_named.insert(tzid, where);
        return where;
    }

private:
    Where m_book;
    QHash<QByteArray, Where> m_named;
};

struct Timing {
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    Where where;       // where the rule walks
    icaltimetype wall; // the start's wall clock there
};

icaltimetype wallOf(const ICalNode::Time& t) {
    icaltimetype w = icaltime_null_time();
    w.year = t.date.year();
    w.month = t.date.month();
    w.day = t.date.day();
    w.is_date = t.isDate ? 1 : 0;
    if (!t.isDate) {
        w.hour = t.time.hour();
        w.minute = t.time.minute();
        w.second = t.time.second();
    }
    return w;
}

std::optional<Timing> timing(const ICalNode& c, Zones& zones) {
    const ICalNode::Property* startProperty = c.first("DTSTART");
    const auto s = startProperty ? ICalNode::parseTime(startProperty->value) : std::nullopt;
    if (!s)
        return std::nullopt;
    Timing t;
    t.isAllDay = s->isDate;
    t.where = zones.of(*startProperty, *s);
    t.wall = wallOf(*s);
    t.start = at(*s, t.where);
    if (!t.start.isValid())
        return std::nullopt;
    const ICalNode::Property* endProperty = c.first(c.kind == "VTODO" ? "DUE" : "DTEND");
    const auto e = endProperty ? ICalNode::parseTime(endProperty->value) : std::nullopt;
    if (e) {
        t.end = at(*e, zones.of(*endProperty, *e));
    } else if (const ICalNode::Property* duration = c.first("DURATION")) {
        const icaldurationtype d = icaldurationtype_from_string(duration->value.trimmed().constData());
        t.end = icaldurationtype_is_bad_duration(d) ? t.start : t.start.addSecs(icaldurationtype_as_int(d));
    } else {
        t.end = t.isAllDay ? t.start.addDays(1) : t.start;
    }
    if (!t.end.isValid() || t.end < t.start)
        t.end = t.start;
    return t;
}

QSet<qint64> exceptionsOf(const ICalNode& c, Zones& zones) {
    QSet<qint64> out;
    for (const ICalNode::Property& p : c.properties) {
        if (p.name != "EXDATE")
            continue;
        for (const QByteArray& value : p.value.split(',')) {
            if (const auto x = ICalNode::parseTime(value))
                out.insert(at(*x, zones.of(p, *x)).toSecsSinceEpoch());
        }
    }
    return out;
}

std::optional<QDateTime> recurrenceIdOf(const ICalNode& c, Zones& zones) {
    const ICalNode::Property* p = c.first("RECURRENCE-ID");
    const auto r = p ? ICalNode::parseTime(p->value) : std::nullopt;
    if (!r)
        return std::nullopt;
    return at(*r, zones.of(*p, *r));
}

std::optional<QString> textOf(const ICalNode& c, const char* name) {
    const ICalNode::Property* p = c.first(name);
    if (!p)
        return std::nullopt;
    return p->text();
}

RuleFacts ruleFacts(const ICalNode& c) {
    RuleFacts facts;
    const ICalNode::Property* p = c.first("RRULE");
    if (!p) {
        for (const ICalNode::Property& x : c.properties) {
            if (x.name == "X-LIC-ERROR" && x.value.contains("RRULE")) {
                facts.choice = std::nullopt;
                facts.repeats = true;
            }
        }
        return facts;
    }
    facts.repeats = true;
    const icalrecurrencetype r = icalrecurrencetype_from_string(p->value.trimmed().constData());
    icalerror_clear_errno();
    if (r.freq == ICAL_NO_RECURRENCE || isSearchingSubDaily(r)) {
        qCInfo(Log::calendar) << "repeat rule of" << textOf(c, "UID").value_or(QString()) << "not expanded";
        facts.choice = std::nullopt;
        return facts;
    }
    facts.choice = choiceOf(r);
    facts.rule = r;
    return facts;
}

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

QList<double> alertsOf(const ICalNode& c) {
    QList<double> out;
    for (const ICalNode& alarm : c.children) {
        if (alarm.kind != "VALARM")
            continue;
        const ICalNode::Property* trigger = alarm.first("TRIGGER");
        if (!trigger || trigger->param("VALUE").toUpper() == "DATE-TIME")
            continue;
        const QByteArray related = trigger->param("RELATED").toUpper();
        if (!related.isEmpty() && related != "START")
            continue;
        const icaldurationtype d = icaldurationtype_from_string(trigger->value.trimmed().constData());
        if (!icaldurationtype_is_bad_duration(d))
            out.append(double(icaldurationtype_as_int(d)));
    }
    return out;
}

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
    e.isReadOnly = !book.writable || part.isInvitation;
    e.alerts = alertsOf(c);
    return e;
}

bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from, const QDateTime& to) {
    return start < to && (end > from || (start == end && start >= from));
}

QDateTime fromWall(const icaltimetype& w, const Where& where) {
    ICalNode::Time t;
    t.date = QDate(w.year, w.month, w.day);
    t.time = QTime(w.hour, w.minute, w.second);
    t.isDate = w.is_date;
    return at(t, where);
}

icaltimetype wallClock(const QDateTime& moment, const Where& where, bool isDate) {
    return wallClock(moment, where.utc ? utcZone() : where.zone, isDate);
}

bool hasNo(const short* values) {
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// Rules of one plain step (every n days, weeks, months or years, or weekly on weekdays that
// include the start's) are walked here in wall-clock dates; libical walks every other rule.
// Dates a month or year lacks (31 April, 29 February) are skipped, as the standard says.
struct PlainWalk {
    int unitDays = 0;    // days per step, for daily and weekly rules
    int unitMonths = 0;  // months per step, for monthly and yearly rules
    QList<int> weekdays; // Monday 1 to Sunday 7, for weekly rules on days
};

std::optional<PlainWalk> plainWalk(const icalrecurrencetype& r, const Timing& t) {
    if (!hasNo(r.by_second) || !hasNo(r.by_minute) || !hasNo(r.by_hour) || !hasNo(r.by_month_day) ||
        !hasNo(r.by_year_day) || !hasNo(r.by_week_no) || !hasNo(r.by_month) || !hasNo(r.by_set_pos))
        return std::nullopt;
    const int interval = std::max<int>(1, r.interval);
    const QDate start(t.wall.year, t.wall.month, t.wall.day);
    PlainWalk walk;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        walk.unitDays = interval;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        walk.unitDays = 7 * interval;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
                return std::nullopt;
            // libical counts Sunday 1 to Saturday 7.
            const int day = int(icalrecurrencetype_day_day_of_week(r.by_day[i]));
            walk.weekdays.append(day == 1 ? 7 : day - 1);
        }
        std::sort(walk.weekdays.begin(), walk.weekdays.end());
        if (!walk.weekdays.isEmpty() &&
            (interval != 1 || r.count != 0 || !walk.weekdays.contains(start.dayOfWeek())))
            return std::nullopt;
        break;
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE:
        if (!hasNo(r.by_day) || (r.count != 0 && start.day() > 28))
            return std::nullopt;
        walk.unitMonths = interval * (r.freq == ICAL_YEARLY_RECURRENCE ? 12 : 1);
        break;
    default:
        return std::nullopt;
    }
    if (r.freq != ICAL_WEEKLY_RECURRENCE && !hasNo(r.by_day))
        return std::nullopt;
    return walk;
}

// The occurrences of one series, skipping moved and removed ones. The walk starts where the rule
// allows near the range and stops at the limits, whichever comes first.
void expand(const ICalNode& c, const Book& book, Zones& zones, const Timing& t, const RuleFacts& rule,
            const QSet<qint64>& replaced, const QDateTime& from, const QDateTime& to, const Limits& limits,
            QList<CalendarEvent>& out) {
    const qint64 duration = t.start.secsTo(t.end);
    const CalendarEvent base = record(c, book, t, rule);
    const QSet<qint64> exceptions = exceptionsOf(c, zones);
    auto add = [&](const QDateTime& start) {
        const QDateTime end = start.addSecs(duration);
        if (!overlaps(start, end, from, to) || exceptions.contains(start.toSecsSinceEpoch()) ||
            replaced.contains(start.toSecsSinceEpoch()))
            return false;
        CalendarEvent e = base;
        e.start = start;
        e.end = end;
        out.append(std::move(e));
        return true;
    };
    if (!rule.rule) {
        add(t.start);
        return;
    }
    icalrecurrencetype r = *rule.rule;
    std::optional<QDateTime> until;
    if (!icaltime_is_null_time(r.until)) {
        until = r.until.is_date
                    ? fromWall(r.until, t.where).addDays(1).addSecs(-1)
                    : fromWall(r.until, icaltime_is_utc(r.until) ? Where{true, true, {}} : t.where);
        r.until = icaltime_null_time();
    }
    const QDateTime walkFrom = from.addSecs(-duration);
    int emitted = 0;
    int steps = 0;
    // Answers false once the walk is over.
    auto step = [&](const QDateTime& start) {
        if (emitted >= limits.occurrences || steps >= limits.steps) {
            qCInfo(Log::calendar) << "stopped expanding" << base.eventID << "after" << steps << "steps";
            return false;
        }
        ++steps;
        if (!start.isValid() || start >= to || (until && start > *until))
            return false;
        if (add(start))
            ++emitted;
        return true;
    };
    const QDate firstDay(t.wall.year, t.wall.month, t.wall.day);
    const QTime clock = t.isAllDay ? QTime(0, 0) : QTime(t.wall.hour, t.wall.minute, t.wall.second);
    const auto atDay = [&](const QDate& day) {
        return t.where.utc ? QDateTime(day, clock, Qt::UTC) : QDateTime(day, clock, t.where.zone);
    };
    if (const auto walk = plainWalk(r, t)) {
        // Jump to about the range; counted rules start from their first occurrence.
        const QDate near = walkFrom.toTimeZone(t.where.utc ? utcZone() : t.where.zone).date().addDays(-1);
        const bool jump = r.count == 0 && near > firstDay;
        if (walk->unitMonths == 0) {
            qint64 n = jump ? firstDay.daysTo(near) / walk->unitDays : 0;
            for (;; ++n) {
                if (r.count != 0 && n >= r.count)
                    break;
                const QDate day = firstDay.addDays(n * walk->unitDays);
                if (walk->weekdays.isEmpty()) {
                    if (!step(atDay(day)))
                        break;
                    continue;
                }
                const QDate monday = day.addDays(1 - day.dayOfWeek());
                bool going = true;
                for (int weekday : walk->weekdays) {
                    const QDate d = monday.addDays(weekday - 1);
                    if (d >= firstDay && !(going = step(atDay(d))))
                        break;
                }
                if (!going)
                    break;
            }
        } else {
            const int firstMonth = firstDay.year() * 12 + firstDay.month() - 1;
            const int nearMonth = near.year() * 12 + near.month() - 1;
            qint64 n = jump ? (nearMonth - firstMonth) / walk->unitMonths : 0;
            for (;; ++n) {
                if (r.count != 0 && n >= r.count)
                    break;
                const qint64 month = firstMonth + n * walk->unitMonths;
                const QDate day(int(month / 12), int(month % 12) + 1, firstDay.day());
                if (!day.isValid()) {
                    if (steps++ >= limits.steps)
                        break;
                    continue;
                }
                if (!step(atDay(day)))
                    break;
            }
        }
        return;
    }
    icalrecur_iterator* it = icalrecur_iterator_new(r, t.wall);
    if (!it) {
        icalerror_clear_errno();
        add(t.start);
        return;
    }
    if (r.count == 0 && walkFrom > t.start)
        icalrecur_iterator_set_start(it, wallClock(walkFrom, t.where, t.isAllDay));
    for (;;) {
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next) || !step(fromWall(next, t.where)))
            break;
    }
    icalrecur_iterator_free(it);
}

QString recurrenceIdText(const QDateTime& moment, const Timing& t) {
    icaltimetype w = wallClock(moment, t.where, t.isAllDay);
    if (!t.isAllDay && t.where.zulu)
        w = icaltime_convert_to_zone(w, icaltimezone_get_utc_timezone());
    return QString::fromUtf8(icaltime_as_ical_string(w));
}

void applyEventFields(icalcomponent* c, const EventDraft& draft, const QTimeZone& zone) {
    icalcomponent_set_summary(c, draft.title.toUtf8().constData());
    const QTimeZone z = draft.isAllDay ? zone : zone;
    setTime(c, ICAL_DTSTART_PROPERTY, draft.start, z, draft.isAllDay);
    removeAll(c, ICAL_DURATION_PROPERTY);
    if (draft.isAllDay) {
        // The end is exclusive: the day after the last day.
        const QDate startDay = draft.start.toTimeZone(zone).date();
        QDate endDay = draft.end.addSecs(-1).toTimeZone(zone).date().addDays(1);
        if (endDay <= startDay)
            endDay = startDay.addDays(1);
        setTime(c, ICAL_DTEND_PROPERTY, QDateTime(endDay, QTime(0, 0), zone), zone, true);
    } else {
        setTime(c, ICAL_DTEND_PROPERTY, std::max(draft.end, draft.start), z, false);
    }
    setText(c, ICAL_LOCATION_PROPERTY, draft.text.location);
    setUrl(c, draft.text.url);
    setText(c, ICAL_DESCRIPTION_PROPERTY, draft.text.notes);
}

// The form's one alert edits the first alert that counts from the start; every other alarm stays.
void applyAlert(icalcomponent* c, const EventDraft& draft, const std::optional<CalendarEvent>& editing) {
    const bool hadAlerts = editing && !editing->alerts.isEmpty();
    const bool changed =
        hadAlerts ? (!draft.alert || *draft.alert != editing->alerts.first()) : draft.alert.has_value();
    if (!changed)
        return;
    const QList<Alarm> alarms = alarmsOf(c);
    QList<icalcomponent*> order;
    for (const Alarm& a : alarms)
        order.append(a.component);
    qsizetype at = 0;
    for (qsizetype i = 0; i < alarms.size(); ++i) {
        if (alarms[i].offset) {
            order.removeAt(i);
            at = i;
            break;
        }
    }
    if (draft.alert)
        order.insert(at, newAlarm(draft.alert, std::nullopt));
    writeAlarms(c, order);
}

QTimeZone eventZone(icalcomponent* c, const Book& book) {
    icalproperty* p = first(c, ICAL_DTSTART_PROPERTY);
    if (!p)
        return book.zone;
    const icaltimetype s = icalproperty_get_dtstart(p);
    return s.is_date ? book.zone : zoneOf(p, s, book.zone);
}

// --- reminders ---

std::optional<QDateTime> completedAt(icalcomponent* c) {
    icalproperty* p = first(c, ICAL_COMPLETED_PROPERTY);
    if (!p)
        return std::nullopt;
    const icaltimetype t = icalproperty_get_completed(p);
    return toDateTime(t, zoneOf(p, t, QTimeZone::utc()));
}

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
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return std::nullopt;
    const QDateTime at = toDateTime(t, t.is_date ? book.zone : zoneOf(p, t, book.zone));
    if (!at.isValid())
        return std::nullopt;
    return Due{at, !t.is_date};
}

bool isAtTime(const Alarm& alarm, const std::optional<QDateTime>& due) {
    if (due && alarm.at)
        return std::abs(alarm.at->msecsTo(*due)) < 1000;
    return !alarm.at && alarm.offset && *alarm.offset == 0;
}

} // namespace

QString itemID(const QString& bookUid, const QString& uid) {
    return bookUid + QLatin1Char('/') + uid;
}

std::optional<std::pair<QString, QString>> splitItemID(const QString& id) {
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == id.size() - 1)
        return std::nullopt;
    return std::pair{id.left(slash), id.mid(slash + 1)};
}

namespace {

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
        if (!t || !overlaps(t->start, t->end, from, to))
            continue;
        const QString uid = textOf(c, "UID").value_or(QString());
        RuleFacts rule;
        rule.repeats = true;
        rule.choice = seriesChoices.value(uid, std::nullopt);
        out.append(record(c, book, *t, rule));
    }
    return out;
}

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

QStringList seriesUids(const QStringList& components) {
    QStringList out;
    for (const QString& text : components) {
        if (!text.contains(QLatin1String("\nRRULE")))
            continue;
        const qsizetype at = text.indexOf(QLatin1String("\nUID:"));
        if (at < 0)
            continue;
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at + 1);
        const QString uid = text.mid(at + 5, end < 0 ? -1 : end - at - 5).trimmed();
        if (!uid.isEmpty() && !out.contains(uid))
            out.append(uid);
    }
    return out;
}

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
        if (!r || !r->due || *r->due < from || *r->due >= to)
            continue;
        if (!r->isCompleted) {
            open.append(*r);
            continue;
        }
        const Component c = parse(text);
        const auto finished = completedAt(c.get());
        if (!finished || *finished >= doneSince)
            done.append(*r);
    }
    return open + done;
}

std::expected<std::optional<Found>, CalendarError> find(const QStringList& components, const Book& book,
                                                        const CalendarEvent& occurrence) {
    Zones zones(book);
    const std::vector<ICalNode> items = eventItems(components);
    std::optional<qsizetype> master;
    QHash<qint64, qsizetype> instances;
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
        if (const auto rid = recurrenceIdOf(items[i], zones))
            instances.insert(rid->toSecsSinceEpoch(), i);
        else
            master = i;
    }
    if (!master && instances.isEmpty())
        return std::optional<Found>{};
    const ICalNode& head = items[master ? *master : instances.begin().value()];
    const auto t = timing(head, zones);
    if (!t)
        return std::optional<Found>{};
    Found found;
    if (master)
        found.master = components[*master];
    found.repeats = ruleFacts(head).repeats || !master;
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
        if (std::abs(e.start.msecsTo(occurrence.start)) >= 1000)
            continue;
        if (!found.repeats)
            return found;
        // A moved occurrence keeps its original id; find which one this is.
        for (auto it = instances.cbegin(); it != instances.cend(); ++it) {
            const auto own = timing(items[it.value()], zones);
            if (own && std::abs(own->start.msecsTo(occurrence.start)) < 1000) {
                found.instance = textOfItem(it.value());
                found.recurrenceId = recurrenceIdText(QDateTime::fromSecsSinceEpoch(it.key(), Qt::UTC), *t);
                found.isFirst = it.key() == t->start.toSecsSinceEpoch();
                return found;
            }
        }
        found.recurrenceId = recurrenceIdText(e.start, *t);
        found.isFirst = std::abs(e.start.msecsTo(t->start)) < 1000;
        return found;
    }
    if (!master)
        return std::unexpected(CalendarError{gone()});
    if (std::abs(t->start.msecsTo(occurrence.start)) < 1000) {
        if (found.repeats)
            found.recurrenceId = recurrenceIdText(t->start, *t);
        return found;
    }
    if (!occurrence.isRepeating && !found.repeats)
        return found;
    return std::unexpected(CalendarError{gone()});
}

QString uidOf(const QString& component) {
    const Component c = parse(component);
    return c ? str(icalcomponent_get_uid(c.get())) : QString();
}

QString withNewUid(const QString& component, const QString& uid) {
    const Component c = parse(component);
    if (!c)
        return {};
    icalcomponent_set_uid(c.get(), uid.toUtf8().constData());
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
    applyEventFields(c.get(), draft, book.zone);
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
    const QTimeZone zone = eventZone(c.get(), book);
    // The start's zone is read before the fields change, for the occurrence's own id.
    Zones zones(book);
    const auto item = ICalNode::parseItem(component.toUtf8());
    const std::optional<Timing> before = item ? timing(*item, zones) : std::nullopt;
    stamp(c.get(), now);
    applyEventFields(c.get(), draft, zone);
    if (!recurrenceId.isEmpty()) {
        removeAll(c.get(), ICAL_RRULE_PROPERTY);
        removeAll(c.get(), ICAL_RDATE_PROPERTY);
        removeAll(c.get(), ICAL_EXDATE_PROPERTY);
        removeAll(c.get(), ICAL_XLICERROR_PROPERTY);
        removeAll(c.get(), ICAL_RECURRENCEID_PROPERTY);
        const QByteArray rid = recurrenceId.toUtf8();
        icalproperty* p = icalproperty_new_recurrenceid(icaltime_from_string(rid.constData()));
        if (before && !before->isAllDay && !before->where.zulu)
            icalproperty_add_parameter(p, icalparameter_new_tzid(before->where.zone.id().constData()));
        icalcomponent_add_property(c.get(), p);
    } else {
        const std::optional<RepeatRule> was = editing ? editing->repeatRule : std::nullopt;
        if (!editing || draft.repeatRule != was)
            writeRule(c.get(), draft.repeatRule);
    }
    applyAlert(c.get(), draft, editing);
    return text(c.get());
}

namespace {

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
        if (draft.due)
            setTime(c, ICAL_DUE_PROPERTY, *draft.due, book.zone, !draft.hasTime);
    }
    if (dueChanged || earlyChanged) {
        const std::optional<QDateTime> oldDue = isNew ? std::nullopt : editing->due;
        QList<Alarm> alarms = alarmsOf(c);
        for (qsizetype i = 0; i < alarms.size(); ++i) {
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
        if (draft.hasTime && draft.due) {
            order.append(newAlarm(std::nullopt, *draft.due));
            if (draft.earlyAlert)
                order.append(
                    newAlarm(std::nullopt, draft.due->addSecs(qint64(std::llround(*draft.earlyAlert)))));
        }
        writeAlarms(c, order);
    }
    if (!draft.due)
        writeRule(c, RepeatRule::never);
    else if (isNew || draft.repeatRule != editing->repeatRule)
        writeRule(c, draft.repeatRule);
    if (isNew || draft.priority != editing->priority) {
        removeAll(c, ICAL_PRIORITY_PROPERTY);
        if (draft.priority != 0)
            icalcomponent_add_property(c, icalproperty_new_priority(draft.priority));
    }
}

} // namespace

QString newReminder(const ReminderDraft& draft, const QString& uid, const Book& book, const QDateTime& now) {
    const Component c(icalcomponent_new(ICAL_VTODO_COMPONENT));
    icalcomponent_set_uid(c.get(), uid.toUtf8().constData());
    stamp(c.get(), now);
    applyReminder(c.get(), draft, std::nullopt, book);
    return text(c.get());
}

QString changedReminder(const QString& component, const ReminderDraft& draft,
                        const std::optional<CalendarReminder>& editing, const Book& book,
                        const QDateTime& now) {
    const Component c = parse(component);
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
        icalcomponent_add_property(c.get(), icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    }
    return text(c.get());
}

} // namespace brindlet::ICalMapping
