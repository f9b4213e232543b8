/*
 * Sorts events onto a grid of days once, at construction, and answers later lookups from the
 * stored lists. The days must come in ascending order, because the constructor finds an event's
 * first day by binary search, and each day is taken to end where the next begins. Work is done on
 * millisecond instants, and nothing changes after construction.
 */
#include "core/Calendar/DayIndex.h"

#include <algorithm>
#include <tuple>

namespace brindlet {

DayIndex::DayIndex(const QList<QDateTime>& days, const QList<CalendarEvent>& events,
                   const CalendarMath& calendar) {
    if (days.isEmpty())
        return;
    m_days.reserve(days.size());
    for (const QDateTime& day : days)
        m_days.append(Day{calendar.startOfDay(day).toMSecsSinceEpoch(), {}, {}});
    const QDateTime after = calendar.addDays(calendar.startOfDay(days.last()), 1);
    // The last day has no successor to mark its end, so the end is computed. If that fails, the
    // last day becomes an empty span.
    m_end = after.isValid() ? after.toMSecsSinceEpoch() : m_days.last().start;
    const auto dayEnd = [this](qsizetype index) {
        return index + 1 < m_days.size() ? m_days[index + 1].start : m_end;
    };
    // Start instants read once: comparing zoned dates is dear.
    QList<qint64> starts;
    starts.reserve(m_days.size());
    for (const Day& day : std::as_const(m_days))
        starts.append(day.start);
    for (const CalendarEvent& event : events) {
        const qint64 start = event.start.toMSecsSinceEpoch();
        const qint64 end = event.end.toMSecsSinceEpoch();
        if (start >= m_end)
            continue;
        // The day holding the start, or the first day for an event begun before the grid.
        const qsizetype holding =
            std::upper_bound(starts.cbegin(), starts.cend(), start) - starts.cbegin() - 1;
        bool listed = false;
        // Walks forward while days still begin before the event ends, so an event ending at
        // midnight is not put on the next day, and one that ended before the grid is put nowhere.
        for (qsizetype index = std::max<qsizetype>(holding, 0);
             index < m_days.size() && m_days[index].start < end && start < dayEnd(index); ++index) {
            Day& day = m_days[index];
            day.listed.append(event);
            listed = true;
            // Dots follow the order in which events were passed in, one per calendar; the sort
            // below does not rearrange them.
            if (day.dots.size() < 4 && !day.dots.contains(event.calendarID))
                day.dots.append(event.calendarID);
        }
        // A zero-length event at midnight stands in its day without a dot.
        if (!listed && end == start && holding >= 0)
            m_days[holding].listed.append(event);
    }
    // Must stay the same key as in DayContents::events, or the two would order a day differently.
    const auto key = [](const CalendarEvent& event) {
        return std::make_tuple(event.isAllDay ? 0 : 1, event.start.toMSecsSinceEpoch(), event.title);
    };
    for (Day& day : m_days)
        std::stable_sort(day.listed.begin(), day.listed.end(),
                         [&key](const CalendarEvent& a, const CalendarEvent& b) { return key(a) < key(b); });
}

// Looks for the exact instant at which a day starts, so 10:00 on an indexed day finds nothing.
std::optional<qsizetype> DayIndex::indexOf(const QDateTime& day) const {
    if (m_days.isEmpty())
        return std::nullopt;
    const qint64 moment = day.toMSecsSinceEpoch();
    const auto found = std::find_if(m_days.cbegin(), m_days.cend(),
                                    [moment](const Day& each) { return each.start == moment; });
    if (found == m_days.cend())
        return std::nullopt;
    return found - m_days.cbegin();
}

std::optional<QList<CalendarEvent>> DayIndex::events(const QDateTime& day) const {
    const auto index = indexOf(day);
    if (!index)
        return std::nullopt;
    // An indexed day without events gives an empty list, which callers can tell apart from none.
    return m_days[*index].listed;
}

QStringList DayIndex::dots(qsizetype index) const {
    // An index outside the grid gives an empty list.
    return index >= 0 && index < m_days.size() ? m_days[index].dots : QStringList();
}

} // namespace brindlet
