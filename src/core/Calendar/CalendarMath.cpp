/*
 * Computes days, months and week numbers for moments seen in one time zone. A moment is first
 * moved into that zone and then, where only the day matters, reduced to a QDate, on which the week
 * functions work. The week rules are either those given at construction or, for an object tied to
 * a region, those in a table that ICU fills on first use and that all objects share behind a lock.
 */
#include "core/Calendar/CalendarMath.h"

#include <QLocale>
#include <QMutex>
#include <map>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/locid.h>

namespace brindlet {

namespace {

Qt::DayOfWeek fromIcu(UCalendarDaysOfWeek day) {
    // ICU counts from Sunday = 1, Qt from Monday = 1.
    return day == UCAL_SUNDAY ? Qt::Sunday : static_cast<Qt::DayOfWeek>(day - 1);
}

int daysAfter(Qt::DayOfWeek from, Qt::DayOfWeek day) {
    // Adding 7 keeps the remainder from being negative: from Sunday (7) to Monday (1) is (1 - 7 +
    // 7) % 7 = 1.
    return (day - from + 7) % 7;
}

} // namespace

CalendarMath::CalendarMath(QTimeZone timeZone, Qt::DayOfWeek firstWeekday, int minimalDaysInFirstWeek,
                           QList<Qt::DayOfWeek> weekend)
    : m_timeZone(timeZone.isValid() ? std::move(timeZone) : QTimeZone::systemTimeZone()),
      m_rules{firstWeekday, std::clamp(minimalDaysInFirstWeek, 1, 7), std::move(weekend)} {}

// The week rules given here are placeholders: rules() doesn't read them while m_region is set.
CalendarMath::CalendarMath(QLocale region)
    : m_timeZone(QTimeZone::systemTimeZone()), m_region(std::move(region)), m_rules{Qt::Monday, 1, {}} {}

CalendarMath CalendarMath::current() {
    return CalendarMath(QLocale::system());
}

const CalendarMath::WeekRules& CalendarMath::regionRules(const QLocale& region) {
    // Looked up once per region for the rest of the run; entries are never removed, so the
    // references handed out stay valid.
    static QMutex mutex;
    static std::map<QString, WeekRules> known;
    // Held during the ICU lookup as well, so two threads neither change the map at once nor look
    // up the same region twice.
    const QMutexLocker locker(&mutex);
    const QString name = region.name();
    if (const auto found = known.find(name); found != known.end())
        return found->second;
    const QByteArray icuName = name.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::Locale(icuName.constData()), status));
    // These values stand if ICU gives no calendar for the region.
    WeekRules rules{region.firstDayOfWeek(), 1, {Qt::Saturday, Qt::Sunday}};
    if (U_SUCCESS(status) && calendar) {
        // Cleared so that ICU's weekend replaces Saturday and Sunday instead of adding to them.
        rules.weekend.clear();
        for (int day = UCAL_SUNDAY; day <= UCAL_SATURDAY; ++day) {
            UErrorCode typeStatus = U_ZERO_ERROR;
            const auto type = calendar->getDayOfWeekType(static_cast<UCalendarDaysOfWeek>(day), typeStatus);
            if (U_SUCCESS(typeStatus) && type == UCAL_WEEKEND)
                rules.weekend.append(fromIcu(static_cast<UCalendarDaysOfWeek>(day)));
        }
        UErrorCode firstStatus = U_ZERO_ERROR;
        const UCalendarDaysOfWeek first = calendar->getFirstDayOfWeek(firstStatus);
        if (U_SUCCESS(firstStatus))
            rules.firstWeekday = fromIcu(first);
        rules.minimalDays = std::clamp(int(calendar->getMinimalDaysInFirstWeek()), 1, 7);
    }
    return known.emplace(name, std::move(rules)).first->second;
}

const CalendarMath::WeekRules& CalendarMath::rules() const {
    return m_region ? regionRules(*m_region) : m_rules;
}

Qt::DayOfWeek CalendarMath::firstWeekday() const {
    return rules().firstWeekday;
}

int CalendarMath::minimalDaysInFirstWeek() const {
    return rules().minimalDays;
}

QDateTime CalendarMath::local(const QDateTime& moment) const {
    return moment.toTimeZone(m_timeZone);
}

QDate CalendarMath::day(const QDateTime& moment) const {
    return local(moment).date();
}

QDateTime CalendarMath::startOfDay(const QDate& day) const {
    // Qt gives the first moment the day has, which is later than 00:00 where a clock change skips
    // midnight.
    return day.startOfDay(m_timeZone);
}

QDateTime CalendarMath::startOfDay(const QDateTime& moment) const {
    return startOfDay(day(moment));
}

bool CalendarMath::isSameDay(const QDateTime& a, const QDateTime& b) const {
    return day(a) == day(b);
}

bool CalendarMath::isWeekend(const QDateTime& moment) const {
    return isWeekend(day(moment));
}

bool CalendarMath::isWeekend(const QDate& day) const {
    return rules().weekend.contains(static_cast<Qt::DayOfWeek>(day.dayOfWeek()));
}

QDateTime CalendarMath::addDays(const QDateTime& moment, qint64 days) const {
    // Converted first, so that the time of day that is kept is the one on this zone's clock.
    return local(moment).addDays(days);
}

QDateTime CalendarMath::addMonths(const QDateTime& moment, int months) const {
    return local(moment).addMonths(months);
}

QDateTime CalendarMath::addYears(const QDateTime& moment, int years) const {
    return local(moment).addYears(years);
}

qint64 CalendarMath::daysBetween(const QDateTime& from, const QDateTime& to) const {
    // Counts dates, not hours: from 23:59 to 00:01 the next day is 1.
    return day(from).daysTo(day(to));
}

QDateTime CalendarMath::startOfMonth(const QDateTime& moment) const {
    const QDate date = day(moment);
    return startOfDay(QDate(date.year(), date.month(), 1));
}

QDate CalendarMath::startOfWeek(const QDate& day) const {
    return day.addDays(-daysAfter(rules().firstWeekday, static_cast<Qt::DayOfWeek>(day.dayOfWeek())));
}

QDate CalendarMath::firstWeekStart(int year) const {
    const QDate first(year, 1, 1);
    // Example: 1 January 2021 is a Friday, so with Monday weeks this is 28 December 2020. That
    // week has 7 - 4 = 3 days in 2021; with minimalDays 4 the first week moves to 4 January, with
    // 1 it stays.
    QDate start = startOfWeek(first);
    // A week belongs to the year that holds at least minimalDays of it.
    if (7 - start.daysTo(first) < rules().minimalDays)
        start = start.addDays(7);
    return start;
}

int CalendarMath::weekOfYear(const QDate& day) const {
    // The last days of December can already lie in week 1 of the next year, so that is checked
    // first.
    const QDate next = firstWeekStart(day.year() + 1);
    if (day >= next)
        return 1;
    QDate start = firstWeekStart(day.year());
    // Days before the year's first week belong to the last week of the year before. With Monday
    // weeks and minimalDays 4, 1 January 2021 counts from 30 December 2019: 368 / 7 + 1 = 53.
    if (day < start)
        start = firstWeekStart(day.year() - 1);
    return static_cast<int>(start.daysTo(day) / 7) + 1;
}

} // namespace brindlet
