// libical's headers come first: they define plain macros and names that must not meet Qt's.
#include <libical/ical.h>

#include "platform/CalendarStore/ICalMappingDetail.h"

#include "core/Log.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

namespace brindlet::ICalMapping {

namespace detail {

namespace {

// Compares ids exactly, so a zone that merely has no offset for part of the year, such as
// Europe/London in winter, is not taken for UTC.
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
        // A name missing from the list still gets a try when it is shaped like Area/City. The
        // comma test is what stops the rule CET-1CEST,M3.5.0,M10.5.0/3, since its last part holds
        // a slash; a name with a leading slash is left to the loop below.
        if (!listed && (!id.contains('/') || id.contains(',') || id.startsWith('/')))
            return std::nullopt;
        const QTimeZone zone(id);
        return zone.isValid() ? std::optional(zone) : std::nullopt;
    };
    if (const auto zone = named(tzid))
        return zone;
    if (tzid.startsWith(QLatin1Char('/'))) {
        // Tries what follows each later slash, longest first: for the Tokyo name above,
        // 20050126_1/Asia/Tokyo fails and then Asia/Tokyo is found.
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

// An empty name takes the fallback silently; only a name that neither knownZone nor the Windows
// table resolves is logged.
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

// Made once: QTimeZone::utc() looks the zone up by name each time.
const QTimeZone& utcZone() {
    static const QTimeZone zone(0);
    return zone;
}

icaltimetype wallClock(const QDateTime& moment, const QTimeZone& zone, bool isDate) {
    // Converting first may move the date as well: 23:30 UTC on 1 May is 08:30 on 2 May in Tokyo.
    // So the zone matters for an all-day value too, though no time is kept.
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

// Copies the fields as they were written, with no zone conversion, unlike wallClock, which starts
// from a moment.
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

} // namespace

QString tzidOf(icalproperty* p) {
    icalparameter* tz = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    return tz ? str(icalparameter_get_tzid(tz)) : QString();
}

QTimeZone zoneOf(icalproperty* p, const icaltimetype& t, const QTimeZone& fallback) {
    // A time marked as UTC wins over a TZID parameter on the same property.
    if (icaltime_is_utc(t))
        return QTimeZone::utc();
    return zoneNamed(tzidOf(p), fallback);
}

// The id is left empty for UTC, which makes setTime write a UTC value instead of a TZID parameter.
Where whereOf(const QTimeZone& zone) {
    const bool utc = zone == QTimeZone::utc() || isUtcZone(zone);
    return Where{utc, utc, zone, nullptr, utc ? QByteArray() : zone.id()};
}

QDateTime at(const ICalNode::Time& t, const Where& where) {
    const QTime time = t.isDate ? QTime(0, 0) : t.time;
    // Tested first because a UTC Where made by Zones::of has no zone set. One with a definition
    // has none either, so it must not reach the last line.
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
        // libical applies the VTIMEZONE's rules to the wall-clock fields. There is no Qt zone for
        // them, so the moment is returned in UTC.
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

icaltimetype wallClock(const QDateTime& moment, const Where& where, bool isDate) {
    if (where.defined && !where.utc) {
        icaltimetype t =
            icaltime_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), isDate ? 1 : 0, where.defined);
        // Leaves bare fields, as the other wallClock does, and no pointer to a zone that ~Zones
        // will free.
        t.zone = nullptr;
        return t;
    }
    return wallClock(moment, where.utc ? utcZone() : where.zone, isDate);
}

void setTime(icalcomponent* c, icalproperty_kind kind, const QDateTime& moment, const Where& where,
             bool isDate) {
    removeAll(c, kind);
    icaltimetype t = wallClock(moment, where, isDate);
    // A zone such as Etc/UTC read from a TZID counts as UTC but keeps its name, so it is written
    // back with that TZID and not in the Z form.
    const bool utc = !isDate && where.utc && where.tzid.isEmpty();
    // The fields are in UTC already but t names no zone; the call only marks it as UTC, so that
    // the value is written with a Z.
    if (utc)
        t = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    icalproperty* p = icalproperty_new(kind);
    icalvalue* v = isDate ? icalvalue_new_date(t) : icalvalue_new_datetime(t);
    // The property takes ownership of the value, and the component that of the property, so
    // nothing is freed here.
    icalproperty_set_value(p, v);
    if (!isDate && !utc)
        icalproperty_add_parameter(p, icalparameter_new_tzid(where.tzid.constData()));
    icalcomponent_add_property(c, p);
}

QDateTime fromWall(const icaltimetype& w, const Where& where) {
    ICalNode::Time t;
    t.date = QDate(w.year, w.month, w.day);
    t.time = QTime(w.hour, w.minute, w.second);
    t.isDate = w.is_date;
    return at(t, where);
}

Zones::Zones(const Book& book)
    : m_book{isUtcZone(book.zone), false, book.zone, nullptr, book.zone.id()},
      m_definitions(book.definedZones) {}

Zones::~Zones() {
    // A Where handed out by named may point to one of these zones, so it must not be used after
    // this object is gone.
    for (icaltimezone* zone : m_defined)
        icaltimezone_free(zone, 1);
}

Where Zones::of(const ICalNode::Property& p, const ICalNode::Time& t) {
    // A Z decides before any TZID is looked at, and a DATE is read in the calendar's own zone
    // whatever TZID it carries.
    if (t.isUtc)
        return Where{true, true, {}, nullptr, {}};
    if (t.isDate)
        return m_book;
    return named(p.param("TZID"));
}

Where Zones::named(const QByteArray& tzid) {
    if (tzid.isEmpty())
        return m_book;
    // The cache also keeps a definition from being parsed and added to m_defined again for the
    // next event, and an unknown name from being logged twice.
    const auto it = m_named.constFind(tzid);
    if (it != m_named.cend())
        return *it;
    const QString name = QString::fromUtf8(tzid);
    Where where;
    // A name Qt knows beats the calendar's own VTIMEZONE, which in turn beats the Windows table.
    // The tzid stays as written in all three cases, so setTime can write the same name back.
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

icaltimezone* Zones::definition(const QString& tzid) {
    const auto text = m_definitions.constFind(tzid);
    if (text == m_definitions.cend())
        return nullptr;
    icalcomponent* root = icalparser_parse_string(text->toUtf8().constData());
    icalcomponent* vtimezone = root;
    // The VTIMEZONE may stand alone or inside another component. In the second case it is detached
    // before the outer one is freed, which would otherwise free it too.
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
    // On success the zone owns the component and ~Zones frees both. On failure it has not taken
    // it, so each is freed here.
    if (!icaltimezone_set_component(zone, vtimezone)) {
        icaltimezone_free(zone, 1);
        icalcomponent_free(vtimezone);
        return nullptr;
    }
    m_defined.push_back(zone);
    return zone;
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
    // An end that cannot be read counts as absent, so DURATION gets its turn.
    if (e) {
        // The end is placed by its own TZID: a flight leaving Tokyo at 17:00 and landing in Los
        // Angeles at 10:00 the same day still ends after it starts.
        t.end = at(*e, zones.of(*endProperty, *e));
    } else if (const ICalNode::Property* duration = c.first("DURATION")) {
        const icaldurationtype d = icaldurationtype_from_string(duration->value.trimmed().constData());
        // PT1H30M adds 5400 seconds; a duration libical cannot read makes the end equal to the
        // start.
        t.end = icaldurationtype_is_bad_duration(d) ? t.start : t.start.addSecs(icaldurationtype_as_int(d));
    } else {
        t.end = t.isAllDay ? t.start.addDays(1) : t.start;
    }
    // Callers can rely on an end that is valid and not before the start.
    if (!t.end.isValid() || t.end < t.start)
        t.end = t.start;
    return t;
}

} // namespace detail

using namespace detail;

// Scans the raw text and lists each name once, in the order first met. Windows names are listed
// too, since only knownZone is asked.
QStringList unknownZones(const QStringList& components) {
    QSet<QString> seen;
    QStringList out;
    for (const QString& text : components) {
        for (qsizetype at = text.indexOf(QLatin1String(";TZID=")); at >= 0;
             at = text.indexOf(QLatin1String(";TZID="), at + 1)) {
            qsizetype begin = at + 6;
            qsizetype end = -1;
            // A quoted name may itself hold a colon or semicolon, as in "(UTC+01:00) Berlin", so
            // only the closing quote ends it.
            if (begin < text.size() && text.at(begin) == QLatin1Char('"')) {
                ++begin;
                end = text.indexOf(QLatin1Char('"'), begin);
            } else {
                const qsizetype colon = text.indexOf(QLatin1Char(':'), begin);
                const qsizetype semicolon = text.indexOf(QLatin1Char(';'), begin);
                // Whichever comes first ends the name: the colon in
                // ;TZID=Asia/Tokyo:20240501T090000, even if a later property has a semicolon.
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
    // Sampling one second before each change and at the change itself demands that another zone
    // switches at the same instants. Two changes a year make six in three years, so 13 moments
    // with now.
    for (const QTimeZone::OffsetData& change : zone.transitions(now, now.addYears(3))) {
        moments.append(change.atUtc.addSecs(-1));
        moments.append(change.atUtc);
    }
    const auto same = [&](const QTimeZone& other) {
        return std::all_of(moments.cbegin(), moments.cend(), [&](const QDateTime& moment) {
            return other.offsetFromUtc(moment) == zone.offsetFromUtc(moment);
        });
    };
    // The system's territory goes first, so among zones that behave alike a machine set to Germany
    // tries Europe/Berlin before Europe/Paris.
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

} // namespace brindlet::ICalMapping
