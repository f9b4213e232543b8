#pragma once

// libical's headers come first: they define plain macros and names that must not meet Qt's.
#include <libical/ical.h>

#include "platform/CalendarStore/ICalMapping.h"
#include "platform/CalendarStore/ICalNode.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>
#include <vector>

// What the iCalendar mapping's sources share: the component helpers, the times, the repeat rules,
// the alarms and the reading of events. For those sources alone.
namespace brindlet::ICalMapping::detail {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The first VEVENT or VTODO of the text, detached from any VCALENDAR around it.
Component parse(const QString& text);
QString text(icalcomponent* c);
QString str(const char* s);
icalproperty* first(icalcomponent* c, icalproperty_kind kind);
void removeAll(icalcomponent* c, icalproperty_kind kind);
std::optional<QString> textOf(const ICalNode& c, const char* name);

// --- time ---

QString tzidOf(icalproperty* p);
// Where a time property's wall clock lives: UTC, its TZID, or the book's zone when floating.
QTimeZone zoneOf(icalproperty* p, const icaltimetype& t, const QTimeZone& fallback);

// Where a wall clock lives; UTC is kept apart because it needs no zone rules at all.
struct Where {
    bool utc = false;
    bool zulu = false; // written with "Z" rather than a zone name
    QTimeZone zone;    // unused when utc or defined
    // A zone known only by the definition the store holds for its name; owned by the read.
    icaltimezone* defined = nullptr;
    QByteArray tzid; // the name written for the zone; empty for UTC written with "Z"
};

Where whereOf(const QTimeZone& zone);
QDateTime at(const ICalNode::Time& t, const Where& where);
QDateTime toDateTime(const icaltimetype& t, const QTimeZone& zone);
icaltimetype wallClock(const QDateTime& moment, const Where& where, bool isDate);
QDateTime fromWall(const icaltimetype& w, const Where& where);
// A time property where the wall clock lives: UTC as "Z", any other zone by its TZID, a date as
// a date.
void setTime(icalcomponent* c, icalproperty_kind kind, const QDateTime& moment, const Where& where,
             bool isDate);

// Time zones by TZID, looked up once per read.
class Zones {
public:
    explicit Zones(const Book& book);
    Zones(const Zones&) = delete;
    Zones& operator=(const Zones&) = delete;
    ~Zones();

    const Where& book() const { return m_book; }

    Where of(const ICalNode::Property& p, const ICalNode::Time& t);
    // A zone by its TZID: a name others know, else the definition the store holds for it.
    Where named(const QByteArray& tzid);

private:
    icaltimezone* definition(const QString& tzid);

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

std::optional<Timing> timing(const ICalNode& c, Zones& zones);

// --- repeat rules ---

struct RuleFacts {
    std::optional<RepeatRule> choice = RepeatRule::never;
    bool repeats = false;
    std::optional<icalrecurrencetype> rule; // expandable
};

RuleFacts ruleFacts(icalcomponent* c);
RuleFacts ruleFacts(const ICalNode& c);
void writeRule(icalcomponent* c, std::optional<RepeatRule> choice);
std::optional<QDateTime> recurrenceIdOf(const ICalNode& c, Zones& zones);
QString recurrenceIdText(const QDateTime& moment, const Timing& t);
// The occurrences of one series, skipping moved and removed ones. The walk starts where the rule
// allows near the range and stops at the limits, whichever comes first.
void expand(const ICalNode& c, const Book& book, Zones& zones, const Timing& t, const RuleFacts& rule,
            const QSet<qint64>& replaced, const QDateTime& from, const QDateTime& to, const Limits& limits,
            QList<CalendarEvent>& out);

// --- alarms ---

struct Alarm {
    icalcomponent* component;
    std::optional<double> offset; // a trigger relative to the start
    std::optional<QDateTime> at;  // an absolute trigger
};

QList<Alarm> alarmsOf(icalcomponent* c);
icalcomponent* newAlarm(std::optional<double> offset, std::optional<QDateTime> at);
// Puts the alarms back in the given order, freeing the ones left out.
void writeAlarms(icalcomponent* c, const QList<icalcomponent*>& order);
qint64 roundedSeconds(qint64 ms);
QList<double> alertsOf(const ICalNode& c);
// The form's one alert edits the first alert that counts from the start; every other alarm stays.
void applyAlert(icalcomponent* c, const EventDraft& draft, const std::optional<CalendarEvent>& editing);

// --- events ---

CalendarEvent record(const ICalNode& c, const Book& book, const Timing& t, const RuleFacts& rule);
bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from, const QDateTime& to);

} // namespace brindlet::ICalMapping::detail
