#include "core/Calendar/EventSearch.h"

#include "core/Text/SearchQuery.h"

#include <QSet>
#include <algorithm>

namespace brindlet::EventSearch {

QList<CalendarEvent> matches(const QString& query, const QList<CalendarEvent>& events, const QDateTime& now) {
    const SearchQuery words(query);
    if (words.isEmpty())
        return {};
    QList<CalendarEvent> coming;
    QList<CalendarEvent> ended;
    QSet<QString> seen;
    for (const CalendarEvent& event : events) {
        const QString text = event.title + QLatin1Char('\n') + event.location.value_or(QString()) +
                             QLatin1Char('\n') + event.notes.value_or(QString());
        if (!words.matches(text))
            continue;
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
