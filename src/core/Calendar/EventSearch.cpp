/*
 * Picks the events that hold every word of a query and orders them around the present moment. Each
 * event is first reduced to a Searched, so filtering, dropping duplicates and ordering work on
 * numbers and positions, and only the chosen events are copied. The shorter matches prepares that
 * list itself and passes it to the longer one. firstEnded finds the border between coming and
 * ended results, which holds only for a list in the order of matches and for the same moment.
 */
#include "core/Calendar/EventSearch.h"

#include "core/Text/SearchQuery.h"

#include <QHash>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace brindlet::EventSearch {

// The line breaks keep the last word of one field from running into the first word of the next.
QString foldedText(const CalendarEvent& event) {
    return SearchQuery::fold(event.title + QLatin1Char('\n') + event.location.value_or(QString()) +
                             QLatin1Char('\n') + event.notes.value_or(QString()));
}

Searched searched(const CalendarEvent& event) {
    return {foldedText(event), event.start.toMSecsSinceEpoch(), event.end.toMSecsSinceEpoch(),
            qHash(event.eventID)};
}

QList<CalendarEvent> matches(const QString& query, const QList<CalendarEvent>& events, const QDateTime& now) {
    QList<Searched> prepared;
    prepared.reserve(events.size());
    // For an empty query nothing is folded; the call below then returns no results.
    if (!SearchQuery(query).isEmpty())
        for (const CalendarEvent& event : events)
            prepared.append(searched(event));
    return matches(query, events, prepared, now);
}

QList<CalendarEvent> matches(const QString& query, const QList<CalendarEvent>& events,
                             const QList<Searched>& prepared, const QDateTime& now) {
    const SearchQuery words(query);
    if (words.isEmpty())
        return {};
    // Keys and places only: a broad query matches thousands, of which 200 are copied.
    using Key = std::pair<qint64, qsizetype>;
    struct Hit {
        qint64 second; // the occurrence id: the series and the start in whole seconds
        size_t series;
        qsizetype index;
    };
    std::vector<Hit> hits;
    // Both lists are read by the same index, so an event without a Searched at its place is left
    // out.
    for (qsizetype index = 0; index < events.size() && index < prepared.size(); ++index) {
        const Searched& one = prepared[index];
        if (words.matchesFolded(one.folded))
            hits.push_back({one.start / 1000, one.series, index});
    }
    // An occurrence read twice counts once, as first given: sorted by id, then by place.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::tie(a.second, a.series, a.index) < std::tie(b.second, b.series, b.index);
    });
    std::vector<Key> coming;
    std::vector<Key> ended;
    const qint64 nowMsecs = now.toMSecsSinceEpoch();
    for (size_t at = 0; at < hits.size();) {
        size_t runEnd = at;
        while (runEnd < hits.size() && hits[runEnd].second == hits[at].second &&
               hits[runEnd].series == hits[at].series)
            ++runEnd;
        // Two series can share a hash, so within a run of equal keys the real ids decide what is a
        // repeat.
        for (size_t one = at; one < runEnd; ++one) {
            const QString& id = events[hits[one].index].eventID;
            const bool repeated =
                std::any_of(hits.begin() + qsizetype(at), hits.begin() + qsizetype(one),
                            [&](const Hit& earlier) { return events[earlier.index].eventID == id; });
            if (repeated)
                continue;
            // An event ending exactly now counts as ended, the same border as in firstEnded.
            const Searched& found = prepared[hits[one].index];
            (found.end > nowMsecs ? coming : ended).emplace_back(found.start, hits[one].index);
        }
        at = runEnd;
    }
    // Sorts only the part that is kept; the count is capped at the number of keys.
    const auto firstOf = [](std::vector<Key>& keys, qsizetype count, auto order) {
        const auto middle = keys.begin() + std::min<qsizetype>(count, qsizetype(keys.size()));
        std::partial_sort(keys.begin(), middle, keys.end(), order);
        keys.erase(middle, keys.end());
    };
    // Ties keep the order of the events given, as a stable sort would.
    firstOf(coming, maximumResults, [](const Key& a, const Key& b) { return a < b; });
    // Ended events get the places left over: 150 coming ones leave 50, and 200 leave none.
    firstOf(ended, maximumResults - qsizetype(coming.size()), [](const Key& a, const Key& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<CalendarEvent> results;
    results.reserve(qsizetype(coming.size() + ended.size()));
    for (const Key& key : coming)
        results.append(events[key.second]);
    for (const Key& key : ended)
        results.append(events[key.second]);
    return results;
}

qsizetype firstEnded(const QList<CalendarEvent>& results, const QDateTime& now) {
    const auto found = std::find_if(results.cbegin(), results.cend(),
                                    [&now](const CalendarEvent& event) { return event.end <= now; });
    return found - results.cbegin();
}

} // namespace brindlet::EventSearch
