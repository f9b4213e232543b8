// libical's headers come first: they define plain macros and names that must not meet Qt's.
#include <libical/ical.h>

#include "platform/CalendarStore/ICalMappingDetail.h"

#include "core/Log.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace brindlet::ICalMapping {

namespace detail {

namespace {

// A rule libical removed while reading leaves this note in its place; the item still repeats.
bool hasBrokenRule(icalcomponent* c) {
    // Only notes that mention RRULE count, so an error left by some other property doesn't make
    // the item look repeating.
    for (icalproperty* p = first(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        if (str(icalproperty_get_xlicerror(p)).contains(QLatin1String("RRULE")))
            return true;
    }
    return false;
}

// The size test must come first: a completely filled by_day array has no end marker to stop at.
int weekdayCount(const icalrecurrencetype& r) {
    int n = 0;
    while (n < ICAL_BY_DAY_SIZE && r.by_day[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// Compares as a set, so the order of the days and repeated days don't matter. A day with a
// position, such as the first Monday (1MO), can't belong to a plain working week and fails at
// once.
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

// Maps a rule to a menu choice; an empty answer means it repeats in a way the menu can't name. An
// interval below 1 counts as 1. Every third day gives nothing, as does weekly on Monday and
// Wednesday, while weekly with one weekday or none is plain weekly.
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

// Rules whose every step needs a search through years of seconds, minutes or hours are read as
// repeating by no known rule; walking them could take minutes.
bool isSearchingSubDaily(const icalrecurrencetype& r) {
    if (r.freq != ICAL_SECONDLY_RECURRENCE && r.freq != ICAL_MINUTELY_RECURRENCE &&
        r.freq != ICAL_HOURLY_RECURRENCE)
        return false;
    // Looks only at the filters that select days or positions. Every six hours with no such filter
    // passes as expandable; hourly limited to January doesn't.
    return r.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           r.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

std::optional<icalrecurrencetype> ruleFor(RepeatRule choice) {
    icalrecurrencetype r;
    // Clearing fills the BY arrays with their end marker, so a choice that sets no days writes a
    // bare frequency and the start date decides the day.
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

// Exclusions are held as seconds since the epoch, so one written in UTC still matches an
// occurrence computed in a named zone. Values that can't be parsed are skipped one by one, without
// losing the rest of the list.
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

// An empty answer isn't an error: it hands the rule to libical's iterator. Whatever is accepted
// here must therefore be fully described by a fixed step from the start, plus weekdays for weekly
// rules.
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
        // The walk ends at the first start past the range, so the days of a week must come in
        // rising order.
        std::sort(walk.weekdays.begin(), walk.weekdays.end());
        // Weekday lists are walked in weeks that begin on Monday. That is only sure to match the
        // rule at interval 1, where the rule's own week start makes no difference. Counts are left
        // out because the walk's counter counts weeks, not occurrences: Monday, Wednesday and
        // Friday with a count of 5 would run for five weeks.
        if (!walk.weekdays.isEmpty() &&
            (interval != 1 || r.count != 0 || !walk.weekdays.contains(start.dayOfWeek())))
            return std::nullopt;
        break;
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE:
        // The month walk's counter also passes over months without the day. Monthly from 31
        // January with a count of 3 would stop after January, February and March with only two
        // occurrences, so counted rules are taken only up to day 28, which every month has.
        if (!hasNo(r.by_day) || (r.count != 0 && start.day() > 28))
            return std::nullopt;
        walk.unitMonths = interval * (r.freq == ICAL_YEARLY_RECURRENCE ? 12 : 1);
        break;
    default:
        return std::nullopt;
    }
    // In effect this turns away daily rules filtered by weekday, since monthly and yearly ones
    // were already refused above.
    if (r.freq != ICAL_WEEKLY_RECURRENCE && !hasNo(r.by_day))
        return std::nullopt;
    return walk;
}

} // namespace

// Reads the first RRULE only. The facts start out as "never" and not repeating; a rule that can't
// be expanded sets repeats but leaves rule empty, which expand takes as "show the start alone".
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

void writeRule(icalcomponent* c, std::optional<RepeatRule> choice) {
    removeAll(c, ICAL_RRULE_PROPERTY);
    // The error note has to go too, or ruleFacts would go on reporting a broken rule after the
    // user picked "never".
    removeAll(c, ICAL_XLICERROR_PROPERTY);
    if (const auto r = ruleFor(choice.value_or(RepeatRule::never)))
        icalcomponent_add_property(c, icalproperty_new_rrule(*r));
}

// Empty both when the property is missing and when its time can't be read. The moment is worked
// out in the property's own zone, so it can be compared with occurrences from a series written in
// another.
std::optional<QDateTime> recurrenceIdOf(const ICalNode& c, Zones& zones) {
    const ICalNode::Property* p = c.first("RECURRENCE-ID");
    const auto r = p ? ICalNode::parseTime(p->value) : std::nullopt;
    if (!r)
        return std::nullopt;
    return at(*r, zones.of(*p, *r));
}

// Mirrors the overload for libical components, but here extra dates alone also make the item
// repeat. The notes and extra dates are looked at only when there is no RRULE.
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
    // libical keeps its last error in a shared variable; clearing it keeps a bad rule here from
    // being taken for a failure of some later call.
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

void expand(const ICalNode& c, const Book& book, Zones& zones, const Timing& t, const RuleFacts& rule,
            const QSet<qint64>& replaced, const QDateTime& from, const QDateTime& to, const Limits& limits,
            QList<CalendarEvent>& out) {
    // Every occurrence is a copy of one base record with only start and end replaced, and the
    // length is elapsed seconds taken from the series' own start and end.
    const qint64 duration = t.start.secsTo(t.end);
    const CalendarEvent base = record(c, book, t, rule);
    const QSet<qint64> exceptions = exceptionsOf(c, zones);
    QSet<qint64> extra; // the extra dates' starts, each once even where the rule has it too
    // Answers whether an event was really appended. Excluded, replaced or out-of-range starts give
    // false, and so do starts already given as extra dates, which is why the extra dates must be
    // handled before the rule is walked.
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
            // The second half of a period is either an end time or a length: a 09:00 start
            // followed by /PT2H ends at 11:00.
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
            // The series' own start is left to the rule walk or to the single add below; taking it
            // here as well would show it twice.
            if (!start.isValid() || start == t.start || extra.contains(start.toSecsSinceEpoch()))
                continue;
            extra.insert(start.toSecsSinceEpoch());
            // An end before the start is dropped in favour of the series' length.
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
    // The end of the rule is taken out and checked in step, so both walks stop by the same test.
    // An end given as a date includes that whole day: 10 March becomes 23:59:59 on 10 March in the
    // series' zone.
    if (!icaltime_is_null_time(r.until)) {
        until =
            r.until.is_date
                ? fromWall(r.until, t.where).addDays(1).addSecs(-1)
                : fromWall(r.until, icaltime_is_utc(r.until) ? Where{true, true, {}, nullptr, {}} : t.where);
        r.until = icaltime_null_time();
    }
    // An occurrence that begins before the range can still reach into it. For a three-hour event
    // and a range from midnight, the walk has to start at 21:00 the evening before.
    const QDateTime walkFrom = from.addSecs(-duration);
    int emitted = 0;
    int steps = 0;
    // Answers false once the walk is over.
    auto step = [&](const QDateTime& start) {
        // Two separate limits: one on events appended, the other on all dates tried, so a long
        // stretch of excluded or out-of-range dates can't keep the walk going.
        if (emitted >= limits.occurrences || steps >= limits.steps) {
            qCInfo(Log::calendar) << "stopped expanding" << base.eventID << "after" << steps << "steps";
            return false;
        }
        ++steps;
        // Stopping at the first start past the range relies on starts arriving in rising order. A
        // start that add turns down doesn't end the walk, because a later one may still fit.
        if (!start.isValid() || start >= to || (until && start > *until))
            return false;
        if (add(start))
            ++emitted;
        return true;
    };
    const QDate firstDay(t.wall.year, t.wall.month, t.wall.day);
    const QTime clock = t.isAllDay ? QTime(0, 0) : QTime(t.wall.hour, t.wall.minute, t.wall.second);
    // Each day's wall clock is resolved afresh in the series' zone, so a 09:00 event stays at
    // 09:00 across a daylight saving change instead of drifting by an hour.
    const auto atDay = [&](const QDate& day) {
        return at(ICalNode::Time{day, clock, false, false}, t.where);
    };
    if (const auto walk = plainWalk(r, t)) {
        // Jump to about the range; counted rules start from their first occurrence.
        const icaltimetype nearWall = wallClock(walkFrom, t.where, false);
        // One day earlier than needed, as a margin around the edge of the range.
        const QDate near = QDate(nearWall.year, nearWall.month, nearWall.day).addDays(-1);
        const bool jump = r.count == 0 && near > firstDay;
        if (walk->unitMonths == 0) {
            // Rounding down keeps the jump on the rule's own grid and never past the near day.
            // From 1 January with a step of 7 and a near day of 20 January, 19 / 7 is 2, so the
            // walk begins on 15 January.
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
                // Weekdays are placed from the Monday of the step's week. For a series that starts
                // on a Wednesday, the Monday of the first week lies before the first day and is
                // passed over without using up a step.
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
            // Months are numbered in one running line so that steps cross years by plain addition:
            // January 2024 is 2024 * 12 + 0 = 24288, and dividing by 12 gives back year 2024 and,
            // from remainder 0, month 1.
            const int firstMonth = firstDay.year() * 12 + firstDay.month() - 1;
            const int nearMonth = near.year() * 12 + near.month() - 1;
            qint64 n = jump ? (nearMonth - firstMonth) / walk->unitMonths : 0;
            for (;; ++n) {
                if (r.count != 0 && n >= r.count)
                    break;
                const qint64 month = firstMonth + n * walk->unitMonths;
                const QDate day(int(month / 12), int(month % 12) + 1, firstDay.day());
                // A date the month lacks uses up a step although nothing is tried, so a rule that
                // keeps landing on missing dates still meets the step limit.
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
    // Everything plainWalk refused comes here. If libical can't walk the rule either, the series
    // shows at least its own start.
    icalrecur_iterator* it = icalrecur_iterator_new(r, t.wall);
    if (!it) {
        icalerror_clear_errno();
        add(t.start);
        return;
    }
    // Only uncounted rules may skip ahead; a counted one has to be tallied from its first
    // occurrence or it would run on too long.
    if (r.count == 0 && walkFrom > t.start)
        icalrecur_iterator_set_start(it, wallClock(walkFrom, t.where, t.isAllDay));
    for (;;) {
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next) || !step(fromWall(next, t.where)))
            break;
    }
    icalrecur_iterator_free(it);
}

// Writes the moment in the same form as the series' start: a date for all-day series, a time
// ending in "Z" for those written that way, otherwise the bare wall clock of the zone.
QString recurrenceIdText(const QDateTime& moment, const Timing& t) {
    icaltimetype w = wallClock(moment, t.where, t.isAllDay);
    if (!t.isAllDay && t.where.zulu)
        w = icaltime_convert_to_zone(w, icaltimezone_get_utc_timezone());
    return QString::fromUtf8(icaltime_as_ical_string(w));
}

} // namespace detail

using namespace detail;

QStringList seriesUids(const QStringList& components) {
    QStringList out;
    for (const QString& text : components) {
        // A plain text scan instead of a parse. The leading line break makes the names match only
        // at the start of a line, not inside a title or note.
        if (!text.contains(QLatin1String("\nRRULE")) && !text.contains(QLatin1String("\nRDATE")))
            continue;
        const qsizetype at = text.indexOf(QLatin1String("\nUID:"));
        if (at < 0)
            continue;
        // The value begins after the five characters of the line break and "UID:". Trimming also
        // takes off the carriage return of a CRLF line ending, which would otherwise make equal
        // UIDs differ.
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at + 1);
        const QString uid = text.mid(at + 5, end < 0 ? -1 : end - at - 5).trimmed();
        if (!uid.isEmpty() && !out.contains(uid))
            out.append(uid);
    }
    return out;
}

namespace {

// How far the wall clock of a series' zone moves when its start moves: whole days for dates.
qint64 wallShift(const QDateTime& from, const QDateTime& to, const Timing& t) {
    // Treats the wall clock as if it were UTC, so the difference is free of daylight saving jumps:
    // moving from 09:00 on one day to 10:00 on the next is 90000 seconds, even if the clocks
    // changed in between.
    const auto wallSeconds = [&](const QDateTime& moment) {
        const icaltimetype w = wallClock(moment, t.where, false);
        return QDateTime(QDate(w.year, w.month, w.day), QTime(w.hour, w.minute, w.second), Qt::UTC)
            .toSecsSinceEpoch();
    };
    // Callers pass invalid moments through here freely, and a shift of zero means nothing is
    // moved.
    if (!from.isValid() || !to.isValid())
        return 0;
    const qint64 shift = wallSeconds(to) - wallSeconds(from);
    return t.isAllDay ? shift / 86400 * 86400 : shift;
}

// Works on the written wall clock alone and converts no zones. A pure date moves by whole days so
// that it stays a date: 172800 seconds is two days.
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
    // The order decides the zone: UTC needs none, a date is read in the book's zone, and only then
    // does the property's TZID matter.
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
    // The rule's own count is dropped so that it can't end the walk early; callers compare the
    // result with the original count themselves. An end date in the rule still holds.
    r.count = 0;
    icalrecur_iterator* it = icalrecur_iterator_new(r, t.wall);
    if (!it) {
        icalerror_clear_errno();
        return {};
    }
    Before b;
    for (int steps = 0; steps < 100000; ++steps) {
        const icaltimetype next = icalrecur_iterator_next(it);
        // Strictly before: an occurrence exactly at the moment isn't counted and so belongs to the
        // later part of a split.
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

// Gives the series as it goes on from the split, with its dates moved along by the wall-clock
// shift. The text is parsed twice, since libical's tree is what gets edited while the light reader
// supplies the timing. Only the rule, extra dates and exclusions change here, not the start. If
// either parse or the timing fails, the text comes back as it was.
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
        // What was used up before the split is taken off: a count of 10 with 4 earlier occurrences
        // leaves 6. It never falls below 1, because libical takes a count of 0 as no count at all.
        if (counted)
            r.count = std::max(1, r.count - occurrencesBefore(r, *t, *split));
        if (ends)
            r.until = shifted(r.until, shift);
        if (counted || ends)
            icalproperty_set_rrule(p, r);
    }
    // Properties to drop are only noted during the loop, since removing them would disturb the
    // iterator that is walking them.
    QList<icalproperty*> gone;
    for (const icalproperty_kind kind : {ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        for (icalproperty* p = first(c.get(), kind); p; p = icalcomponent_get_next_property(c.get(), kind)) {
            if (kind == ICAL_RDATE_PROPERTY) {
                icaldatetimeperiodtype value = icalproperty_get_rdate(p);
                // A null time marks the value as a period. Its end may be null as well when it was
                // given as a length; that length holds after the move, so only a real end is
                // shifted.
                const bool period = icaltime_is_null_time(value.time);
                const icaltimetype start = period ? value.period.start : value.time;
                // The split is compared with the date as written, before any shift, because it
                // refers to the series' old times.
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
                // Exclusions move with the series, or they would stop matching and the removed
                // occurrences would come back.
                const icaltimetype value = icalproperty_get_exdate(p);
                if (split && momentOf(p, value, zones) < *split)
                    gone.append(p);
                else if (shift != 0)
                    icalproperty_set_exdate(p, shifted(value, shift));
            }
        }
    }
    // Removing a property hands it back to the caller, so it has to be freed here.
    for (icalproperty* p : gone) {
        icalcomponent_remove_property(c.get(), p);
        icalproperty_free(p);
    }
    return text(c.get());
}

// The counterpart of seriesFrom: cuts the series off so that it ends before the split. Nothing is
// shifted, and text that can't be read comes back unchanged.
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
        // With no occurrence before the split there is nothing to end the rule on, so the whole
        // rule is dropped.
        if (before.count == 0) {
            gone.append(p);
            continue;
        }
        // A counted rule keeps counting; any other ends on its last occurrence before the split,
        // as a date for all-day series, in UTC for zoned ones and floating for floating ones.
        if (r.count > 0) {
            // The walk ignored the rule's count, so the smaller number wins: a count of 10 with 4
            // before the split becomes 4, while a count of 3 with 7 steps walked stays 3.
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
            // The exact opposite of the test in seriesFrom, so for the same split each date lands
            // in one half and never in both.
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

// Hides an occurrence from its series by turning the instance's RECURRENCE-ID into an EXDATE. The
// series comes back unchanged if it can't be read or if the instance has no such property.
QString withExcluded(const QString& series, const QString& instance) {
    const Component c = parse(series);
    const Component moved = parse(instance);
    icalproperty* id = moved ? first(moved.get(), ICAL_RECURRENCEID_PROPERTY) : nullptr;
    if (!c || !id)
        return series;
    icalproperty* excluded = icalproperty_new_exdate(icalproperty_get_recurrenceid(id));
    // The time is only a wall clock until its zone is named, so the TZID goes along. It is cloned
    // because the original still belongs to the instance.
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
        // Items without a readable RECURRENCE-ID are left out, the series themselves among them.
        // Both the resolved moment and the written text are kept.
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
    // Unlike the series functions, this gives back an empty string when the instance can't be
    // parsed.
    if (!c)
        return {};
    icalcomponent_set_uid(c.get(), uid.toUtf8().constData());
    Zones zones(book);
    const auto item = ICalNode::parseItem(series.toUtf8());
    const auto t = item ? timing(*item, zones) : std::nullopt;
    // A series that can't be read gives no shift, and then only the UID changes. Otherwise the
    // RECURRENCE-ID moves by the same wall-clock amount as the series, so that it goes on naming
    // the same occurrence.
    const qint64 shift = t ? wallShift(movedFrom, movedTo, *t) : 0;
    if (icalproperty* p = first(c.get(), ICAL_RECURRENCEID_PROPERTY); p && shift != 0)
        icalproperty_set_recurrenceid(p, shifted(icalproperty_get_recurrenceid(p), shift));
    return text(c.get());
}

} // namespace brindlet::ICalMapping
