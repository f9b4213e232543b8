/*
 * Picks from a list of event occurrences the meeting to name in the menu bar and the one to remind
 * about, and words the menu bar text. current filters with counts, finds the best running and the
 * best upcoming candidate in one pass, and returns a Shown that text turns into words. reminder
 * applies its own filter and time window, and skips occurrences whose keys are in the dismissed
 * set. Nothing is kept between calls, so the caller supplies the time and the dismissed keys.
 */
#include "core/Calendar/MeetingStatus.h"

#include "core/Calendar/ClockTime.h"

#include <QCoreApplication>
#include <cmath>

namespace brindlet::MeetingStatus {

namespace {

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return static_cast<double>(from.msecsTo(to)) / 1000.0;
}

// Rounds up, so 61 seconds give 2 minutes and 1 second gives 1; negative spans give 0.
int ceilingMinutes(double seconds) {
    return std::max(0, static_cast<int>(std::ceil(seconds / 60.0)));
}

// Unlike QString::trimmed, this leaves line breaks at the ends in place.
QString trimmedSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto space = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString rawValue(ReminderMoment moment) {
    return moment == ReminderMoment::soon ? QStringLiteral("soon") : QStringLiteral("now");
}

std::optional<ReminderMoment> momentFromRaw(const QString& raw) {
    if (raw == u"soon")
        return ReminderMoment::soon;
    if (raw == u"now")
        return ReminderMoment::now;
    return std::nullopt;
}

// An event that ends at or before its start never counts. An empty calendars set, unlike an absent
// one, admits no event.
bool counts(const MeetingCandidate& candidate, const Preferences& preferences) {
    return !candidate.isAllDay && !candidate.isDeclined && candidate.end > candidate.start &&
           (!preferences.calendars || preferences.calendars->contains(candidate.calendarID)) &&
           (candidate.callLink || !preferences.onlyWithCallLink);
}

std::optional<Shown> current(const QList<MeetingCandidate>& candidates, const QDateTime& now,
                             const Preferences& preferences, const CalendarMath& calendar) {
    const MeetingCandidate* running = nullptr;
    const MeetingCandidate* upcoming = nullptr;
    for (const MeetingCandidate& candidate : candidates) {
        // An event that ends exactly now is already over.
        if (!counts(candidate, preferences) || candidate.end <= now)
            continue;
        if (candidate.start <= now) {
            // Of overlapping running meetings the one that started last wins; with equal starts
            // the earlier in the list stays.
            if (!running || candidate.start > running->start)
                running = &candidate;
            continue;
        }
        // allDay is 0 and has to be tested apart: taken as minutes it would admit nothing, since
        // the starts that reach this line are after now.
        const bool inWindow = preferences.leadMinutes != Preferences::allDay
                                  ? secondsBetween(now, candidate.start) <= preferences.leadMinutes * 60.0
                                  : calendar.isSameDay(candidate.start, now);
        if (inWindow && (!upcoming || candidate.start < upcoming->start))
            upcoming = &candidate;
    }
    // With a meeting running and the next one at 10:30, the next is named from 10:25 on. With none
    // running, the window alone decides.
    if (upcoming && (!running || secondsBetween(now, upcoming->start) <= takeoverMinutes * 60.0))
        return Shown{Shown::Kind::upcoming, *upcoming, ceilingMinutes(secondsBetween(now, upcoming->start))};
    if (running)
        return Shown{Shown::Kind::running, *running, ceilingMinutes(secondsBetween(now, running->end))};
    return std::nullopt;
}

QString text(const Shown& shown, int maxTitle) {
    QString title = shown.meeting.title.trimmed();
    if (title.isEmpty())
        //: Menu bar: the name of an event without a title
        title = QCoreApplication::translate("MeetingStatus", "Meeting");
    // A limit of at least 1 keeps left(limit - 1) from getting a negative length, for which Qt
    // returns the whole string.
    const int limit = std::max(1, maxTitle);
    // The ellipsis counts towards the limit: a limit of 10 keeps at most 9 characters of the
    // title. Spaces at the cut go, so the ellipsis follows a word directly.
    if (title.size() > limit)
        title = trimmedSpaces(title.left(limit - 1)) + QChar(0x2026);
    if (shown.kind == Shown::Kind::running)
        //: Menu bar: a running event and how long it still takes (Review · 25 min left)
        return QCoreApplication::translate("MeetingStatus", "%1 · %2 left")
            .arg(title, ClockTime::durationText(std::max(shown.minutes, 1)));
    if (shown.minutes <= 0)
        //: Menu bar: an event that starts now (Standup now)
        return QCoreApplication::translate("MeetingStatus", "%1 now").arg(title);
    //: Menu bar: an event and how soon it starts (Standup in 12 min)
    return QCoreApplication::translate("MeetingStatus", "%1 in %2")
        .arg(title, ClockTime::durationText(shown.minutes));
}

ReminderMoment moment(const MeetingCandidate& candidate, const QDateTime& now) {
    return now < candidate.start ? ReminderMoment::soon : ReminderMoment::now;
}

std::optional<MeetingCandidate> reminder(const QList<MeetingCandidate>& candidates, const QDateTime& now,
                                         const Preferences& preferences, const QSet<QString>& dismissed) {
    const MeetingCandidate* chosen = nullptr;
    for (const MeetingCandidate& candidate : candidates) {
        // The reminder stays until the meeting ends, but at least 60 and at most 300 seconds after
        // the start: a 30-second meeting gets 60, a two-minute one 120, an hour-long one 300.
        const QDateTime lingerEnd =
            std::min(std::max(candidate.end, candidate.start.addSecs(qint64(reminderLead))),
                     candidate.start.addSecs(qint64(reminderLinger)));
        // counts is not used here, so onlyWithCallLink has no say in reminders.
        if (candidate.isAllDay || candidate.isDeclined)
            continue;
        // The plain key silences the occurrence altogether; a key with a moment silences that
        // moment only, so dismissing "soon" still lets "now" appear.
        if (dismissed.contains(reminderKey(candidate)) ||
            dismissed.contains(reminderKey(candidate, moment(candidate, now))))
            continue;
        if (preferences.calendars && !preferences.calendars->contains(candidate.calendarID))
            continue;
        // The first instant of the window is included, the last is not.
        if (now < candidate.start.addSecs(-qint64(reminderLead)) || now >= lingerEnd)
            continue;
        if (!chosen || candidate.start < chosen->start)
            chosen = &candidate;
    }
    return chosen ? std::optional<MeetingCandidate>(*chosen) : std::nullopt;
}

// With the start in the key, occurrences that share an id are dismissed separately, and an event
// moved to another second gets a new key. Milliseconds are cut off.
QString reminderKey(const MeetingCandidate& candidate) {
    const double seconds = static_cast<double>(candidate.start.toMSecsSinceEpoch()) / 1000.0;
    return candidate.id + QLatin1Char('@') + QString::number(static_cast<qint64>(std::trunc(seconds)));
}

QString reminderKey(const MeetingCandidate& candidate, ReminderMoment moment) {
    return reminderKey(candidate) + QLatin1Char('#') + rawValue(moment);
}

} // namespace brindlet::MeetingStatus
