#include "core/Calendar/EventSearch.h"

#include "core/Text/SearchQuery.h"

#include <QSet>
#include <algorithm>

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
    QList<CalendarEvent> coming;
    QList<CalendarEvent> ended;
    QSet<QString> seen;
    for (qsizetype index = 0; index < events.size() && index < folded.size(); ++index) {
        if (!words.matchesFolded(folded[index]))
            continue;
        const CalendarEvent& event = events[index];
        const QString id = event.id();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        (event.end > now ? coming : ended).append(event);
    }
    std::stable_sort(coming.begin(), coming.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
    std::stable_sort(ended.begin(), ended.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start > b.start; });
    QList<CalendarEvent> results = coming.mid(0, maximumResults);
    results.append(ended.mid(0, maximumResults - results.size()));
    return results;
}

qsizetype firstEnded(const QList<CalendarEvent>& results, const QDateTime& now) {
    const auto found = std::find_if(results.cbegin(), results.cend(),
                                    [&now](const CalendarEvent& event) { return event.end <= now; });
    return found - results.cbegin();
}

} // namespace brindlet::EventSearch
