// libical's headers come first: they define plain macros and names that must not meet Qt's.
#include <libical/ical.h>

#include "platform/CalendarStore/ICalMapping.h"

#include "core/Log.h"
#include "platform/CalendarStore/ICalNode.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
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

bool isUtcZone(const QTimeZone& zone) {
    static const QList<QByteArray> names{"UTC", "Etc/UTC", "Etc/GMT", "GMT", "Etc/Universal", "Etc/Zulu"};
    return names.contains(zone.id());
}

// A zone by a name other programs know too. Stores often prefix the Olson name with their own
// path ("/mozilla.org/20050126_1/Asia/Tokyo"); Windows programs write Windows names. Strings Qt
// reads as rules ("CET-1CEST,M3.5.0,M10.5.0/3") name no zone: other programs read them as floating.
std::optional<QTimeZone> knownZone(const QString& tzid) {
    if (tzid.isEmpty())
        return std::nullopt;
    const auto named = [](const QString& name) -> std::optional<QTimeZone> {
        const QByteArray id = name.toUtf8();
        if (id.isEmpty())
            return std::nullopt;
        // Olson names and their old aliases ("US/Eastern"); never rules.
        const bool listed = QTimeZone::isTimeZoneIdAvailable(id);
        if (!listed && (!id.contains('/') || id.contains(',') || id.startsWith('/')))
            return std::nullopt;
        const QTimeZone zone(id);
        return zone.isValid() ? std::optional(zone) : std::nullopt;
    };
    if (const auto zone = named(tzid))
        return zone;
    if (tzid.startsWith(QLatin1Char('/'))) {
        for (qsizetype slash = tzid.indexOf(QLatin1Char('/'), 1); slash > 0;
             slash = tzid.indexOf(QLatin1Char('/'), slash + 1)) {
            if (const auto zone = named(tzid.mid(slash + 1)))
                return zone;
        }
    }
    return std::nullopt;
}

QTimeZone windowsZone(const QString& tzid) {
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid.toUtf8());
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

QTimeZone zoneNamed(const QString& tzid, const QTimeZone& fallback) {
    if (tzid.isEmpty())
        return fallback;
    if (const auto zone = knownZone(tzid))
        return *zone;
    if (const QTimeZone zone = windowsZone(tzid); zone.isValid())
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

// Where a wall clock lives; UTC is kept apart because it needs no zone rules at all.
struct Where {
    bool utc = false;
    bool zulu = false; // written with "Z" rather than a zone name
    QTimeZone zone;    // unused when utc or defined
    // A zone known only by the definition the store holds for its name; owned by the read.
    icaltimezone* defined = nullptr;
    QByteArray tzid; // the name written for the zone; empty for UTC written with "Z"
};

Where whereOf(const QTimeZone& zone) {
    const bool utc = zone == QTimeZone::utc() || isUtcZone(zone);
    return Where{utc, utc, zone, nullptr, utc ? QByteArray() : zone.id()};
}

// Made once: QTimeZone::utc() looks the zone up by name each time.
const QTimeZone& utcZone() {
    static const QTimeZone zone(0);
    return zone;
}

QDateTime at(const ICalNode::Time& t, const Where& where) {
    const QTime time = t.isDate ? QTime(0, 0) : t.time;
    if (where.utc)
        return QDateTime(t.date, time, Qt::UTC);
    if (where.defined) {
        icaltimetype w = icaltime_null_time();
        w.year = t.date.year();
        w.month = t.date.month();
        w.day = t.date.day();
        w.hour = time.hour();
        w.minute = time.minute();
        w.second = time.second();
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(w, where.defined)), Qt::UTC);
    }
    return QDateTime(t.date, time, where.zone);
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

icaltimetype wallClock(const QDateTime& moment, const Where& where, bool isDate) {
    if (where.defined && !where.utc) {
        icaltimetype t =
            icaltime_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), isDate ? 1 : 0, where.defined);
        t.zone = nullptr;
        return t;
    }
    return wallClock(moment, where.utc ? utcZone() : where.zone, isDate);
}

// A time property where the wall clock lives: UTC as "Z", any other zone by its TZID, a date as
// a date.
void setTime(icalcomponent* c, icalproperty_kind kind, const QDateTime& moment, const Where& where,
             bool isDate) {
    removeAll(c, kind);
    icaltimetype t = wallClock(moment, where, isDate);
    const bool utc = !isDate && where.utc && where.tzid.isEmpty();
    if (utc)
        t = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    icalproperty* p = icalproperty_new(kind);
    icalvalue* v = isDate ? icalvalue_new_date(t) : icalvalue_new_datetime(t);
    icalproperty_set_value(p, v);
    if (!isDate && !utc)
        icalproperty_add_parameter(p, icalparameter_new_tzid(where.tzid.constData()));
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
    const QString bare = bareAddress(address);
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

// --- events, read with the light reader ---

// Time zones by TZID, looked up once per read.
class Zones {
public:
    explicit Zones(const Book& book)
        : m_book{isUtcZone(book.zone), false, book.zone, nullptr, book.zone.id()},
          m_definitions(book.definedZones) {}
    Zones(const Zones&) = delete;
    Zones& operator=(const Zones&) = delete;
    ~Zones() {
        for (icaltimezone* zone : m_defined)
            icaltimezone_free(zone, 1);
    }

    const Where& book() const { return m_book; }

    Where of(const ICalNode::Property& p, const ICalNode::Time& t) {
        if (t.isUtc)
            return Where{true, true, {}, nullptr, {}};
        if (t.isDate)
            return m_book;
        return named(p.param("TZID"));
    }

    // A zone by its TZID: a name others know, else the definition the store holds for it.
    Where named(const QByteArray& tzid) {
        if (tzid.isEmpty())
            return m_book;
        const auto it = m_named.constFind(tzid);
        if (it != m_named.cend())
            return *it;
        const QString name = QString::fromUtf8(tzid);
        Where where;
        if (const auto zone = knownZone(name)) {
            where = Where{isUtcZone(*zone), false, *zone, nullptr, tzid};
        } else if (icaltimezone* defined = definition(name)) {
            where = Where{false, false, {}, defined, tzid};
        } else {
            const QTimeZone zone = zoneNamed(name, m_book.zone);
            where = Where{isUtcZone(zone), false, zone, nullptr, tzid};
        }
        m_named.insert(tzid, where);
        return where;
    }

private:
    icaltimezone* definition(const QString& tzid) {
        const auto text = m_definitions.constFind(tzid);
        if (text == m_definitions.cend())
            return nullptr;
        icalcomponent* root = icalparser_parse_string(text->toUtf8().constData());
        icalcomponent* vtimezone = root;
        if (root && icalcomponent_isa(root) != ICAL_VTIMEZONE_COMPONENT) {
            vtimezone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT);
            if (vtimezone)
                icalcomponent_remove_component(root, vtimezone);
            icalcomponent_free(root);
        }
        icalerror_clear_errno();
        if (!vtimezone)
            return nullptr;
        icaltimezone* zone = icaltimezone_new();
        if (!icaltimezone_set_component(zone, vtimezone)) {
            icaltimezone_free(zone, 1);
            icalcomponent_free(vtimezone);
            return nullptr;
        }
        m_defined.push_back(zone);
        return zone;
    }

    Where m_book;
    QHash<QString, QString> m_definitions;
    QHash<QByteArray, Where> m_named;
    std::vector<icaltimezone*> m_defined;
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
            // A rule libical could not read, or extra dates alone: repeating by no rule the menu has.
            if ((x.name == "X-LIC-ERROR" && x.value.contains("RRULE")) || x.name == "RDATE") {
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
    QSet<qint64> extra; // the extra dates' starts, each once even where the rule has it too
    auto add = [&](const QDateTime& start) {
        const QDateTime end = start.addSecs(duration);
        if (!overlaps(start, end, from, to) || exceptions.contains(start.toSecsSinceEpoch()) ||
            replaced.contains(start.toSecsSinceEpoch()) || extra.contains(start.toSecsSinceEpoch()))
            return false;
        CalendarEvent e = base;
        e.start = start;
        e.end = end;
        out.append(std::move(e));
        return true;
    };
    // Extra dates: a start, or a period with its own end.
    for (const ICalNode::Property& p : c.properties) {
        if (p.name != "RDATE")
            continue;
        for (const QByteArray& value : p.value.split(',')) {
            const qsizetype slash = value.indexOf('/');
            const auto x = ICalNode::parseTime(slash < 0 ? value : value.left(slash));
            if (!x)
                continue;
            const QDateTime start = at(*x, zones.of(p, *x));
            const QByteArray rest = slash < 0 ? QByteArray() : value.mid(slash + 1);
            std::optional<QDateTime> end;
            if (!rest.isEmpty()) {
                if (const auto e = ICalNode::parseTime(rest)) {
                    end = at(*e, zones.of(p, *e));
                } else {
                    const icaldurationtype d = icaldurationtype_from_string(rest.trimmed().constData());
                    icalerror_clear_errno();
                    if (!icaldurationtype_is_bad_duration(d))
                        end = start.addSecs(icaldurationtype_as_int(d));
                }
            }
            if (!start.isValid() || start == t.start || extra.contains(start.toSecsSinceEpoch()))
                continue;
            extra.insert(start.toSecsSinceEpoch());
            const QDateTime last = end && *end >= start ? *end : start.addSecs(duration);
            if (overlaps(start, last, from, to) && !exceptions.contains(start.toSecsSinceEpoch()) &&
                !replaced.contains(start.toSecsSinceEpoch())) {
                CalendarEvent e = base;
                e.start = start;
                e.end = last;
                out.append(std::move(e));
            }
        }
    }
    if (!rule.rule) {
        add(t.start);
        return;
    }
    icalrecurrencetype r = *rule.rule;
    std::optional<QDateTime> until;
    if (!icaltime_is_null_time(r.until)) {
        until =
            r.until.is_date
                ? fromWall(r.until, t.where).addDays(1).addSecs(-1)
                : fromWall(r.until, icaltime_is_utc(r.until) ? Where{true, true, {}, nullptr, {}} : t.where);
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
        return at(ICalNode::Time{day, clock, false, false}, t.where);
    };
    if (const auto walk = plainWalk(r, t)) {
        // Jump to about the range; counted rules start from their first occurrence.
        const icaltimetype nearWall = wallClock(walkFrom, t.where, false);
        const QDate near = QDate(nearWall.year, nearWall.month, nearWall.day).addDays(-1);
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

// The draft's fields; the times only when asked, in the event's zone (dates in the book's).
void applyEventFields(icalcomponent* c, const EventDraft& draft, const Where& where, const QTimeZone& days,
                      bool times) {
    icalcomponent_set_summary(c, draft.title.toUtf8().constData());
    if (times) {
        const Where dayWhere = whereOf(days);
        setTime(c, ICAL_DTSTART_PROPERTY, draft.start, draft.isAllDay ? dayWhere : where, draft.isAllDay);
        removeAll(c, ICAL_DURATION_PROPERTY);
        if (draft.isAllDay) {
            // The end is exclusive: the day after the last day.
            const QDate startDay = draft.start.toTimeZone(days).date();
            QDate endDay = draft.end.addSecs(-1).toTimeZone(days).date().addDays(1);
            if (endDay <= startDay)
                endDay = startDay.addDays(1);
            setTime(c, ICAL_DTEND_PROPERTY, QDateTime(endDay, QTime(0, 0), days), dayWhere, true);
        } else {
            setTime(c, ICAL_DTEND_PROPERTY, std::max(draft.end, draft.start), where, false);
        }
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

QStringList unknownZones(const QStringList& components) {
    QSet<QString> seen;
    QStringList out;
    for (const QString& text : components) {
        for (qsizetype at = text.indexOf(QLatin1String(";TZID=")); at >= 0;
             at = text.indexOf(QLatin1String(";TZID="), at + 1)) {
            qsizetype begin = at + 6;
            qsizetype end = -1;
            if (begin < text.size() && text.at(begin) == QLatin1Char('"')) {
                ++begin;
                end = text.indexOf(QLatin1Char('"'), begin);
            } else {
                const qsizetype colon = text.indexOf(QLatin1Char(':'), begin);
                const qsizetype semicolon = text.indexOf(QLatin1Char(';'), begin);
                end = semicolon >= 0 && (colon < 0 || semicolon < colon) ? semicolon : colon;
            }
            if (end < 0)
                break;
            const QString tzid = text.mid(begin, end - begin);
            if (seen.contains(tzid))
                continue;
            seen.insert(tzid);
            if (!knownZone(tzid))
                out.append(tzid);
        }
    }
    return out;
}

QTimeZone namedLike(const QTimeZone& zone) {
    if (!zone.isValid() || knownZone(QString::fromUtf8(zone.id())))
        return zone;
    // Compared at now and around every change of the coming years.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QDateTime> moments{now};
    for (const QTimeZone::OffsetData& change : zone.transitions(now, now.addYears(3))) {
        moments.append(change.atUtc.addSecs(-1));
        moments.append(change.atUtc);
    }
    const auto same = [&](const QTimeZone& other) {
        return std::all_of(moments.cbegin(), moments.cend(), [&](const QDateTime& moment) {
            return other.offsetFromUtc(moment) == zone.offsetFromUtc(moment);
        });
    };
    QList<QByteArray> candidates = QTimeZone::availableTimeZoneIds(QLocale::system().territory());
    candidates += QTimeZone::availableTimeZoneIds();
    for (const QByteArray& id : candidates) {
        if (!id.contains('/') || id.startsWith("Etc/"))
            continue;
        const QTimeZone other(id);
        if (other.isValid() && same(other)) {
            qCInfo(Log::calendar) << "new events name the zone" << zone.id() << "as" << id;
            return other;
        }
    }
    qCInfo(Log::calendar) << "no named zone like" << zone.id() << "; new events are written in UTC";
    return QTimeZone::utc();
}

QStringList seriesUids(const QStringList& components) {
    QStringList out;
    for (const QString& text : components) {
        if (!text.contains(QLatin1String("\nRRULE")) && !text.contains(QLatin1String("\nRDATE")))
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
                found.recurrenceAt = QDateTime::fromSecsSinceEpoch(it.key(), Qt::UTC);
                found.recurrenceId = recurrenceIdText(found.recurrenceAt, *t);
                found.isFirst = it.key() == t->start.toSecsSinceEpoch();
                return found;
            }
        }
        found.recurrenceAt = e.start;
        found.recurrenceId = recurrenceIdText(e.start, *t);
        found.isFirst = std::abs(e.start.msecsTo(t->start)) < 1000;
        return found;
    }
    if (!master)
        return std::unexpected(CalendarError{gone()});
    if (std::abs(t->start.msecsTo(occurrence.start)) < 1000) {
        if (found.repeats) {
            found.recurrenceAt = t->start;
            found.recurrenceId = recurrenceIdText(t->start, *t);
        }
        return found;
    }
    if (!occurrence.isRepeating && !found.repeats)
        return found;
    return std::unexpected(CalendarError{gone()});
}

namespace {

// How far the wall clock of a series' zone moves when its start moves: whole days for dates.
qint64 wallShift(const QDateTime& from, const QDateTime& to, const Timing& t) {
    const auto wallSeconds = [&](const QDateTime& moment) {
        const icaltimetype w = wallClock(moment, t.where, false);
        return QDateTime(QDate(w.year, w.month, w.day), QTime(w.hour, w.minute, w.second), Qt::UTC)
            .toSecsSinceEpoch();
    };
    if (!from.isValid() || !to.isValid())
        return 0;
    const qint64 shift = wallSeconds(to) - wallSeconds(from);
    return t.isAllDay ? shift / 86400 * 86400 : shift;
}

icaltimetype shifted(icaltimetype t, qint64 seconds) {
    if (seconds == 0)
        return t;
    if (t.is_date) {
        icaltime_adjust(&t, int(seconds / 86400), 0, 0, 0);
        return t;
    }
    icaltime_adjust(&t, 0, 0, 0, int(seconds));
    return t;
}

// The moment a date value of the component names, read as the light reader reads it.
QDateTime momentOf(icalproperty* p, const icaltimetype& t, Zones& zones) {
    ICalNode::Time time;
    time.date = QDate(t.year, t.month, t.day);
    time.time = QTime(t.hour, t.minute, t.second);
    time.isDate = t.is_date;
    time.isUtc = icaltime_is_utc(t);
    if (time.isUtc)
        return at(time, Where{true, true, {}, nullptr, {}});
    if (time.isDate)
        return at(time, zones.book());
    return at(time, zones.named(tzidOf(p).toUtf8()));
}

// The rule's occurrences that start before the moment, counted from the series' start, and the
// wall clock of the last of them.
struct Before {
    int count = 0;
    icaltimetype last = icaltime_null_time();
};

Before walkBefore(const icalrecurrencetype& rule, const Timing& t, const QDateTime& moment) {
    icalrecurrencetype r = rule;
    r.count = 0;
    icalrecur_iterator* it = icalrecur_iterator_new(r, t.wall);
    if (!it) {
        icalerror_clear_errno();
        return {};
    }
    Before b;
    for (int steps = 0; steps < 100000; ++steps) {
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next) || fromWall(next, t.where) >= moment)
            break;
        ++b.count;
        b.last = next;
    }
    icalrecur_iterator_free(it);
    return b;
}

int occurrencesBefore(const icalrecurrencetype& rule, const Timing& t, const QDateTime& moment) {
    return walkBefore(rule, t, moment).count;
}

} // namespace

QString seriesFrom(const QString& component, const std::optional<QDateTime>& split,
                   const QDateTime& movedFrom, const QDateTime& movedTo, const Book& book) {
    const Component c = parse(component);
    const auto item = ICalNode::parseItem(component.toUtf8());
    Zones zones(book);
    const auto t = item ? timing(*item, zones) : std::nullopt;
    if (!c || !t)
        return component;
    const qint64 shift = wallShift(movedFrom, movedTo, *t);
    for (icalproperty* p = first(c.get(), ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(c.get(), ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype r = icalproperty_get_rrule(p);
        const bool counted = split && r.count > 0;
        const bool ends = !icaltime_is_null_time(r.until) && shift != 0;
        if (counted)
            r.count = std::max(1, r.count - occurrencesBefore(r, *t, *split));
        if (ends)
            r.until = shifted(r.until, shift);
        if (counted || ends)
            icalproperty_set_rrule(p, r);
    }
    QList<icalproperty*> gone;
    for (const icalproperty_kind kind : {ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        for (icalproperty* p = first(c.get(), kind); p; p = icalcomponent_get_next_property(c.get(), kind)) {
            if (kind == ICAL_RDATE_PROPERTY) {
                icaldatetimeperiodtype value = icalproperty_get_rdate(p);
                const bool period = icaltime_is_null_time(value.time);
                const icaltimetype start = period ? value.period.start : value.time;
                if (split && momentOf(p, start, zones) < *split) {
                    gone.append(p);
                } else if (shift != 0) {
                    if (period) {
                        value.period.start = shifted(value.period.start, shift);
                        if (!icaltime_is_null_time(value.period.end))
                            value.period.end = shifted(value.period.end, shift);
                    } else {
                        value.time = shifted(value.time, shift);
                    }
                    icalproperty_set_rdate(p, value);
                }
            } else {
                const icaltimetype value = icalproperty_get_exdate(p);
                if (split && momentOf(p, value, zones) < *split)
                    gone.append(p);
                else if (shift != 0)
                    icalproperty_set_exdate(p, shifted(value, shift));
            }
        }
    }
    for (icalproperty* p : gone) {
        icalcomponent_remove_property(c.get(), p);
        icalproperty_free(p);
    }
    return text(c.get());
}

QString seriesBefore(const QString& component, const QDateTime& split, const Book& book) {
    const Component c = parse(component);
    const auto item = ICalNode::parseItem(component.toUtf8());
    Zones zones(book);
    const auto t = item ? timing(*item, zones) : std::nullopt;
    if (!c || !t)
        return component;
    QList<icalproperty*> gone;
    for (icalproperty* p = first(c.get(), ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(c.get(), ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype r = icalproperty_get_rrule(p);
        const Before before = walkBefore(r, *t, split);
        if (before.count == 0) {
            gone.append(p);
            continue;
        }
        // A counted rule keeps counting; any other ends on its last occurrence before the split,
        // as a date for all-day series, in UTC for zoned ones and floating for floating ones.
        if (r.count > 0) {
            r.count = std::min(r.count, before.count);
        } else {
            const bool floating = !t->where.zulu && item->first("DTSTART")->param("TZID").isEmpty();
            r.until = t->isAllDay || floating
                          ? before.last
                          : icaltime_from_timet_with_zone(
                                time_t(fromWall(before.last, t->where).toSecsSinceEpoch()), 0,
                                icaltimezone_get_utc_timezone());
        }
        icalproperty_set_rrule(p, r);
    }
    for (const icalproperty_kind kind : {ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        for (icalproperty* p = first(c.get(), kind); p; p = icalcomponent_get_next_property(c.get(), kind)) {
            icaltimetype value;
            if (kind == ICAL_RDATE_PROPERTY) {
                const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
                value = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
            } else {
                value = icalproperty_get_exdate(p);
            }
            if (momentOf(p, value, zones) >= split)
                gone.append(p);
        }
    }
    for (icalproperty* p : gone) {
        icalcomponent_remove_property(c.get(), p);
        icalproperty_free(p);
    }
    return text(c.get());
}

QString withExcluded(const QString& series, const QString& instance) {
    const Component c = parse(series);
    const Component moved = parse(instance);
    icalproperty* id = moved ? first(moved.get(), ICAL_RECURRENCEID_PROPERTY) : nullptr;
    if (!c || !id)
        return series;
    icalproperty* excluded = icalproperty_new_exdate(icalproperty_get_recurrenceid(id));
    if (icalparameter* tzid = icalproperty_get_first_parameter(id, ICAL_TZID_PARAMETER))
        icalproperty_add_parameter(excluded, icalparameter_new_clone(tzid));
    icalcomponent_add_property(c.get(), excluded);
    return text(c.get());
}

QList<Moved> movedOccurrences(const QStringList& components, const Book& book) {
    Zones zones(book);
    QList<Moved> out;
    for (const QString& text : components) {
        const auto item = ICalNode::parseItem(text.toUtf8());
        if (!item || item->kind != "VEVENT")
            continue;
        const auto rid = recurrenceIdOf(*item, zones);
        const ICalNode::Property* p = item->first("RECURRENCE-ID");
        if (rid && p)
            out.append({*rid, QString::fromUtf8(p->value.trimmed()), text});
    }
    return out;
}

QString occurrenceOf(const QString& instance, const QString& series, const QString& uid,
                     const QDateTime& movedFrom, const QDateTime& movedTo, const Book& book) {
    const Component c = parse(instance);
    if (!c)
        return {};
    icalcomponent_set_uid(c.get(), uid.toUtf8().constData());
    Zones zones(book);
    const auto item = ICalNode::parseItem(series.toUtf8());
    const auto t = item ? timing(*item, zones) : std::nullopt;
    const qint64 shift = t ? wallShift(movedFrom, movedTo, *t) : 0;
    if (icalproperty* p = first(c.get(), ICAL_RECURRENCEID_PROPERTY); p && shift != 0)
        icalproperty_set_recurrenceid(p, shifted(icalproperty_get_recurrenceid(p), shift));
    return text(c.get());
}

QString withChangedText(const QString& instance, const EventDraft& draft, const CalendarEvent& editing) {
    const Component c = parse(instance);
    if (!c)
        return instance;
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
    const bool sameTimes = before && before->isAllDay == draft.isAllDay &&
                           std::abs(before->start.msecsTo(draft.start)) < 1000 &&
                           std::abs(before->end.msecsTo(draft.end)) < 1000;
    const Where where = before && !before->isAllDay ? before->where : whereOf(book.zone);
    stamp(c.get(), now);
    applyEventFields(c.get(), draft, where, book.zone, !sameTimes);
    if (!recurrenceId.isEmpty()) {
        removeAll(c.get(), ICAL_RRULE_PROPERTY);
        removeAll(c.get(), ICAL_RDATE_PROPERTY);
        removeAll(c.get(), ICAL_EXDATE_PROPERTY);
        removeAll(c.get(), ICAL_XLICERROR_PROPERTY);
        removeAll(c.get(), ICAL_RECURRENCEID_PROPERTY);
        const QByteArray rid = recurrenceId.toUtf8();
        icalproperty* p = icalproperty_new_recurrenceid(icaltime_from_string(rid.constData()));
        if (before && !before->isAllDay && !before->where.zulu && !before->where.tzid.isEmpty())
            icalproperty_add_parameter(p, icalparameter_new_tzid(before->where.tzid.constData()));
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
            setTime(c, ICAL_DUE_PROPERTY, *draft.due, whereOf(book.zone), !draft.hasTime);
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
