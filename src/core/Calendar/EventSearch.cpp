#include "core/Calendar/EventSearch.h"

#include "core/Text/SearchQuery.h"

#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace brindlet::EventSearch {

QString foldedText(const CalendarEvent& event) {
    return SearchQuery::fold(event.title + QLatin1Char('\n') + event.location.value_or(QString()) +
                             QLatin1Char('\n') + event.notes.value_or(QString()));
}

QList<CalendarEvent> matches(const QString& query, const QList<CalendarEvent>& events, const QDateTime& now) {
    QStringList folded;
    folded.reserve(events.size());
    if (!SearchQuery(query).isEmpty())
        for (const CalendarEvent& event : events)
            folded.append(foldedText(event));
    return matches(query, events, folded, now);
}

QList<CalendarEvent> matches(const QString& query, const QList<CalendarEvent>& events,
                             const QStringList& folded, const QDateTime& now) {
    const SearchQuery words(query);
    if (words.isEmpty())
        return {};
    // Keys and places only: a broad query matches thousands, of which 200 are copied.
    using Key = std::pair<qint64, qsizetype>;
    std::vector<Key> coming;
    std::vector<Key> ended;
    QSet<std::pair<QString, qint64>> seen;
    const qint64 nowMsecs = now.toMSecsSinceEpoch();
    for (qsizetype index = 0; index < events.size() && index < folded.size(); ++index) {
        if (!words.matchesFolded(folded[index]))
            continue;
        const CalendarEvent& event = events[index];
        // The occurrence id: the series and the start in whole seconds.
        const qint64 start = event.start.toMSecsSinceEpoch();
        const auto id = std::pair{event.eventID, start / 1000};
        if (seen.contains(id))
            continue;
        seen.insert(id);
        (event.end.toMSecsSinceEpoch() > nowMsecs ? coming : ended).emplace_back(start, index);
    }
    const auto firstOf = [](std::vector<Key>& keys, qsizetype count, auto order) {
        const auto middle = keys.begin() + std::min<qsizetype>(count, qsizetype(keys.size()));
        std::partial_sort(keys.begin(), middle, keys.end(), order);
        keys.erase(middle, keys.end());
    };
    // Ties keep the order of the events given, as a stable sort would.
    firstOf(coming, maximumResults, [](const Key& a, const Key& b) { return a < b; });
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
