/*
 * Cleans, reorders and edits lists of calendar sets, and matches their remembered calendars with
 * the current ones. Resolving the shown calendars, resolving the new-event calendar and editing a
 * set all go through find(), so they agree on which members still exist. The functions change no
 * argument; they return new values.
 */
#include "core/Calendar/CalendarSets.h"
#include "core/Text/UserCharacters.h"

#include <algorithm>

namespace brindlet::CalendarSets {

namespace {

// The calendar a remembered member stands for now: by id, else by a unique title and account.
std::optional<QString> find(const CalendarSetMember& member, const QList<CalendarSetMember>& current) {
    // All ids are tried before any title, so a calendar with the same title can't win over the one
    // with the right id.
    for (const CalendarSetMember& calendar : current) {
        if (sameText(calendar.id, member.id))
            return member.id;
    }
    std::optional<QString> found;
    for (const CalendarSetMember& calendar : current) {
        if (sameText(calendar.title, member.title) && sameText(calendar.account, member.account)) {
            // Two calendars with the same title and account can't be told apart, so neither is
            // chosen.
            if (found)
                return std::nullopt;
            found = calendar.id;
        }
    }
    return found;
}

} // namespace

bool sameText(const QString& a, const QString& b) {
    // Normalizing makes an accented letter equal whether stored as one code point or as letter
    // plus accent; the plain comparison first saves that work.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

QList<CalendarSet> sanitized(const QList<CalendarSet>& sets) {
    QList<CalendarSet> kept;
    for (const CalendarSet& set : sets) {
        if (sameText(set.id, defaultID))
            continue;
        const bool repeated = std::any_of(kept.cbegin(), kept.cend(), [&](const CalendarSet& earlier) {
            return sameText(earlier.id, set.id);
        });
        if (!repeated)
            kept.append(set);
    }
    // Cut after the filtering, so dropped sets take no places; of sets with the same id the first
    // stays.
    if (kept.size() > maximum)
        kept.resize(maximum);
    return kept;
}

std::optional<QString> cleanName(const QString& name) {
    // The second trim removes a space left at the cut: with a limit of 4, "abc def" becomes "abc "
    // and then "abc".
    const QString cleaned = UserCharacters::prefix(name.trimmed(), maximumNameLength).trimmed();
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

QSet<QString> shownIDs(const CalendarSet& set, const QList<CalendarSetMember>& current) {
    QSet<QString> ids;
    for (const CalendarSetMember& member : set.calendars) {
        if (const auto id = find(member, current))
            ids.insert(*id);
    }
    return ids;
}

std::optional<QString> newEventCalendar(const CalendarSet& set, const QList<CalendarSetMember>& current) {
    if (!set.newEvents)
        return std::nullopt;
    return find(*set.newEvents, current);
}

CalendarSet setting(const CalendarSet& set, const QSet<QString>& shown,
                    const QList<CalendarSetMember>& current) {
    QList<CalendarSetMember> members;
    for (const CalendarSetMember& calendar : current) {
        if (shown.contains(calendar.id))
            members.append(calendar);
    }
    // Members that match no current calendar are kept, so a calendar that is away for a while
    // isn't lost from the set. They come last and are therefore the first to go at the limit.
    for (const CalendarSetMember& member : set.calendars) {
        if (!find(member, current))
            members.append(member);
    }
    if (members.size() > maximumCalendars)
        members.resize(maximumCalendars);
    CalendarSet result = set;
    result.calendars = std::move(members);
    return result;
}

QList<CalendarSet> moving(const QString& id, qsizetype index, const QList<CalendarSet>& sets) {
    const auto it = std::find_if(sets.cbegin(), sets.cend(),
                                 [&](const CalendarSet& set) { return sameText(set.id, id); });
    if (it == sets.cend())
        return sets;
    QList<CalendarSet> result = sets;
    const CalendarSet moved = result.takeAt(it - sets.cbegin());
    // The index counts positions after the removal: moving a to 2 in a, b, c gives b, c, a. Larger
    // values also mean the end.
    result.insert(std::clamp<qsizetype>(index, 0, result.size()), moved);
    return result;
}

} // namespace brindlet::CalendarSets
