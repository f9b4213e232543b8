/*
 * Keeps the event form's values consistent and turns them into a draft and its texts. The typed
 * and picked handlers change `EventFormValues` in place: a new start moves the end, while a new
 * end changes `length`, which the next typed start time uses. `draft` then reads the values, and
 * `durationLine` and `summary` take its result, an empty one meaning a time box that cannot be
 * read. Timed values pass through `timedBounds`, which needs both boxes readable.
 */
#include "core/Calendar/EventFormTimes.h"

#include "core/Calendar/AlertChoices.h"
#include "core/DateFormatters.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <cmath>

namespace brindlet::EventFormTimes {

namespace {

QString dayText(const QDateTime& moment, const CalendarMath& calendar) {
    const QString skeleton = QStringLiteral("EEEdMMMy");
    return DateFormatters::shared()
        .current(QStringLiteral("template ") + skeleton, calendar.timeZone(),
                 [skeleton](DateFormatters::Formatter& formatter) {
                     formatter.setLocalizedFormatFromTemplate(skeleton);
                 })
        ->format(moment);
}

QString clockText(const QDateTime& moment, const CalendarMath& calendar) {
    return timeText(ClockTime::of(moment, calendar));
}

QString unreadable() {
    //: Event form: a time field holds no time it understands
    return QCoreApplication::translate("EventFormTimes", "Type a time like 10:30");
}

// Negative when `to` comes first; the callers raise that to 0 before storing it as a length.
double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}

// The start and end the timed values give, when both boxes are readable.
std::optional<std::pair<QDateTime, QDateTime>> timedBounds(const EventFormValues& values,
                                                           const CalendarMath& calendar) {
    const auto start = ClockTime::parse(values.startTime);
    const auto end = ClockTime::parse(values.endTime);
    if (!start || !end)
        return std::nullopt;
    // Each clock time is set on its own day, so the end may lie on a later day, or before the
    // start.
    return std::pair{start->on(values.startDay, calendar), end->on(values.endDay, calendar)};
}

} // namespace

QString timeText(ClockTime time) {
    // The time is built and formatted in the same zone, one without daylight saving, so every hour
    // exists and comes out unshifted.
    const QTimeZone utc = QTimeZone::utc();
    QDateTime moment(QDate(2001, 1, 1), QTime(time.hour, time.minute), utc);
    if (!moment.isValid())
        moment = QDateTime::currentDateTimeUtc();
    return DateFormatters::shortTime(utc)->format(moment);
}

std::optional<EventDraft> draft(const EventDraft& base, const ItemText& original,
                                const EventFormValues& values, const CalendarMath& calendar) {
    // Fields the form does not set keep what the draft was opened with, as does the calendar when
    // none is chosen.
    EventDraft result = base;
    result.title = values.title.trimmed();
    result.isAllDay = values.isAllDay;
    result.repeatRule = values.repeatRule;
    result.alert = values.alert;
    if (values.calendarID)
        result.calendarID = *values.calendarID;
    result.text = original.saving(values.place, values.notes);
    if (values.isAllDay) {
        result.start = calendar.startOfDay(values.startDay);
        // An end day before the start day is replaced by the start day, giving an event of one
        // day.
        const QDateTime last = std::max(values.startDay, values.endDay);
        const QDateTime lastStart = calendar.startOfDay(last);
        // The end is the start of the day after the last one: 4 to 5 Nov ends at the start of 6
        // Nov. If that day cannot be formed, the start of the last day is used.
        const QDateTime after = calendar.addDays(lastStart, 1);
        result.end = after.isValid() ? after : lastStart;
        return result;
    }
    const auto bounds = timedBounds(values, calendar);
    if (!bounds)
        return std::nullopt;
    result.start = bounds->first;
    // An end before the start is still handed back in the draft; `durationLine` is what reports
    // it.
    result.end = bounds->second;
    return result;
}

void startTimeTyped(EventFormValues& values, const CalendarMath& calendar) {
    const auto typed = ClockTime::parse(values.startTime);
    if (!typed)
        return;
    values.startTime = timeText(*typed);
    // With an unreadable end box there is no end to move; the start is rewritten, and the end box,
    // end day and length stay.
    if (!ClockTime::parse(values.endTime))
        return;
    const QDateTime start = typed->on(values.startDay, calendar);
    // With a length of 5400 seconds, a start typed as 23:00 gives 00:30, and the end day below
    // moves on by one.
    const QDateTime end = start.addMSecs(qint64(std::llround(std::max(values.length, 0.0) * 1000)));
    values.endTime = clockText(end, calendar);
    values.endDay = calendar.startOfDay(end);
}

void endTimeTyped(EventFormValues& values, const CalendarMath& calendar) {
    const auto typed = ClockTime::parse(values.endTime);
    if (!typed)
        return;
    values.endTime = timeText(*typed);
    // The length changes only if the start box is readable too; otherwise the earlier length
    // stays.
    if (const auto bounds = timedBounds(values, calendar))
        values.length = std::max(secondsBetween(bounds->first, bounds->second), 0.0);
}

void startDayPicked(EventFormValues& values, const QDateTime& day, const CalendarMath& calendar) {
    // Measured between the days on display, so a second pick keeps the span the first one left.
    const qint64 days = std::max<qint64>(0, calendar.daysBetween(values.startDay, values.endDay));
    values.startDay = day;
    const QDateTime end = calendar.addDays(day, days);
    values.endDay = end.isValid() ? end : day;
}

void endDayPicked(EventFormValues& values, const QDateTime& day, const CalendarMath& calendar) {
    values.endDay = day;
    // Measured after the new day is stored, so the length includes it. An end that now lies before
    // the start gives 0.
    if (const auto bounds = timedBounds(values, calendar))
        values.length = std::max(secondsBetween(bounds->first, bounds->second), 0.0);
}

Line durationLine(const EventFormValues& values, const std::optional<EventDraft>& draft,
                  const CalendarMath& calendar) {
    if (values.isAllDay) {
        // Both days count: 4 to 6 Nov is 2 days apart and takes 3. Reversed days give at least 1,
        // in line with the single day that `draft` makes of them.
        const qint64 days = std::max<qint64>(calendar.daysBetween(values.startDay, values.endDay) + 1, 1);
        if (days == 1)
            //: Event form: an all-day event of one day
            return {QCoreApplication::translate("EventFormTimes", "1 day"), false};
        //: Event form: how many days an all-day event takes
        return {QCoreApplication::translate("EventFormTimes", "%n days", nullptr, int(days)), false};
    }
    if (!draft)
        return {unreadable(), true};
    // From 10:00 to 09:30 gives -30 and is reported as a problem; equal times give 0, which is
    // allowed.
    const qint64 minutes = draft->start.secsTo(draft->end) / 60;
    if (minutes < 0)
        //: Event form: the end is before the start
        return {QCoreApplication::translate("EventFormTimes", "Ends before it starts"), true};
    // The cap comes before the cast, as a larger count would not fit an int.
    return {ClockTime::durationText(int(std::min<qint64>(minutes, INT_MAX))), false};
}

QString summary(const std::optional<EventDraft>& draft, const CalendarMath& calendar) {
    if (!draft)
        return unreadable();
    if (draft->isAllDay) {
        // The stored end is the start of the day after, so one second less falls on the last day:
        // an end at 6 Nov 00:00 shows 5 Nov.
        QDateTime last = draft->end.addSecs(-1);
        if (!last.isValid())
            last = draft->end;
        if (calendar.isSameDay(draft->start, last))
            //: Event form: the day of an all-day event (Wed, Nov 4, 2026, all day)
            return QCoreApplication::translate("EventFormTimes", "%1, all day")
                .arg(dayText(draft->start, calendar));
        //: Event form: the first and last day of an all-day event
        return QCoreApplication::translate("EventFormTimes", "%1 – %2, all day")
            .arg(dayText(draft->start, calendar), dayText(last, calendar));
    }
    const QString start = clockText(draft->start, calendar);
    const QString end = clockText(draft->end, calendar);
    // A timed end is compared as it stands, so an event ending at midnight names both days.
    if (calendar.isSameDay(draft->start, draft->end))
        return dayText(draft->start, calendar) + QStringLiteral("  ") + start + QStringLiteral(" – ") + end;
    return dayText(draft->start, calendar) + QLatin1Char(' ') + start + QStringLiteral(" – ") +
           dayText(draft->end, calendar) + QLatin1Char(' ') + end;
}

QString detail(std::optional<RepeatRule> rule, bool custom, std::optional<double> alert, bool allDay,
               bool readOnly) {
    QStringList parts;
    // An event that does not repeat adds no part. "Repeats" stands in when `custom` is set and
    // there is no repeating rule to name.
    if (rule && *rule != RepeatRule::never)
        parts.append(RepeatRules::title(*rule));
    else if (custom)
        //: Event form: the event repeats in a way the menu has no choice for
        parts.append(QCoreApplication::translate("EventFormTimes", "Repeats"));
    if (alert)
        parts.append(AlertChoices::title(*alert, allDay, timeText));
    // The hints below appear only when neither a repeat nor an alert gave a part.
    if (!parts.isEmpty())
        return parts.join(QStringLiteral(" · "));
    if (readOnly)
        //: Event form: an event that cannot be changed, without alert or repeat
        return QCoreApplication::translate("EventFormTimes", "No alert or repeat");
    //: Event form: the line under the times, without alert or repeat
    return QCoreApplication::translate("EventFormTimes", "Add alert or repeat");
}

} // namespace brindlet::EventFormTimes
