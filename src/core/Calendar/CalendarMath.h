#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QTimeZone>
#include <optional>

namespace brindlet {

// Calendar arithmetic in the user's terms: days and months in a time zone (so days of 23 or 25
// hours count as days), the region's first weekday, its week-numbering rule and its weekend.
// current() asks ICU for the user's region, when a rule of the week is first needed; tests make
// their own.
class CalendarMath {
public:
    CalendarMath(QTimeZone timeZone, Qt::DayOfWeek firstWeekday, int minimalDaysInFirstWeek,
                 QList<Qt::DayOfWeek> weekend = {Qt::Saturday, Qt::Sunday});
    // The system time zone and the rules of the user's region.
    static CalendarMath current();

    const QTimeZone& timeZone() const { return m_timeZone; }
    Qt::DayOfWeek firstWeekday() const;
    int minimalDaysInFirstWeek() const;

    // The moment in this calendar's time zone.
    QDateTime local(const QDateTime& moment) const;
    QDate day(const QDateTime& moment) const;
    QDateTime startOfDay(const QDate& day) const;
    QDateTime startOfDay(const QDateTime& moment) const;
    bool isSameDay(const QDateTime& a, const QDateTime& b) const;
    bool isWeekend(const QDateTime& moment) const;
    bool isWeekend(const QDate& day) const;

    // Calendar additions that keep the time of day; a day missing in a shorter month takes the
    // month's last day (31 January plus one month is the end of February).
    QDateTime addDays(const QDateTime& moment, qint64 days) const;
    QDateTime addMonths(const QDateTime& moment, int months) const;
    QDateTime addYears(const QDateTime& moment, int years) const;
    // Whole calendar days from the day of `from` to the day of `to`.
    qint64 daysBetween(const QDateTime& from, const QDateTime& to) const;

    QDateTime startOfMonth(const QDateTime& moment) const;
    // The first day of the week that holds the day.
    QDate startOfWeek(const QDate& day) const;
    int weekOfYear(const QDate& day) const;

private:
    struct WeekRules {
        Qt::DayOfWeek firstWeekday;
        int minimalDays;
        QList<Qt::DayOfWeek> weekend;
    };

    explicit CalendarMath(QLocale region);
    static const WeekRules& regionRules(const QLocale& region);
    const WeekRules& rules() const;
    QDate firstWeekStart(int year) const;

    QTimeZone m_timeZone;
    // Set: the week follows this region's rules. An ICU calendar maps megabytes of its data, and
    // most users of a calendar only count days in the time zone.
    std::optional<QLocale> m_region;
    WeekRules m_rules;
};

} // namespace brindlet
