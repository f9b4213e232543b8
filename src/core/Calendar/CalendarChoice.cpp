/*
 * Orders calendars by collation and picks the one that takes a new event. Both the single
 * comparison and the sort get their collator from one helper, so they agree on order. The pick
 * depends on the order of its input, since the first suitable calendar wins.
 */
#include "core/Calendar/CalendarChoice.h"

#include <QCollator>
#include <algorithm>

namespace brindlet::CalendarChoice {

namespace {

QCollator collator(const QLocale& locale) {
    // The C locale's collation compares code points only, so "Team 10" would come before "Team 9".
    QCollator made(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    made.setNumericMode(true);
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
}

} // namespace

int compare(const QString& a, const QString& b, const QLocale& locale) {
    return collator(locale).compare(a, b);
}

QList<CalendarInfo> sorted(const QList<CalendarInfo>& calendars, const QLocale& locale) {
    const QCollator order = collator(locale);
    QList<CalendarInfo> result = calendars;
    // Stable, so calendars whose account and title compare equal keep their incoming order.
    std::stable_sort(result.begin(), result.end(), [&order](const CalendarInfo& a, const CalendarInfo& b) {
        const int byAccount = order.compare(a.account, b.account);
        return byAccount != 0 ? byAccount < 0 : order.compare(a.title, b.title) < 0;
    });
    return result;
}

std::optional<QString> newEventCalendarID(const std::optional<QString>& preferred,
                                          const QList<CalendarInfo>& sortedCalendars,
                                          const std::function<bool(const QString&)>& shows) {
    std::optional<QString> firstShown;
    std::optional<QString> firstWritable;
    // One pass is enough, because the fallbacks are remembered on the way. With A read-only, B
    // writable but hidden and C writable and shown, C is chosen; were C hidden too, B.
    for (const CalendarInfo& calendar : sortedCalendars) {
        if (!calendar.allowsChanges)
            continue;
        if (!firstWritable)
            firstWritable = calendar.id;
        if (!shows(calendar.id))
            continue;
        if (preferred && calendar.id == *preferred)
            return calendar.id;
        if (!firstShown)
            firstShown = calendar.id;
    }
    return firstShown ? firstShown : firstWritable;
}

} // namespace brindlet::CalendarChoice
