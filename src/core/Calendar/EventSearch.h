#pragma once

#include "core/Calendar/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace brindlet {

// The Calendar column's search over the events of a year back and a year ahead.
namespace EventSearch {

inline constexpr qsizetype maximumResults = 200;

// The events whose title, place and notes hold every word of the query (case, accents and width
// ignored), each occurrence once: the coming ones soonest first, then the ended ones latest first,
// at most maximumResults. An empty query finds nothing.
QList<CalendarEvent> matches(const QString& query, const QList<CalendarEvent>& events, const QDateTime& now);
// What a search reads of an event, worked out once per read of the events rather than per
// keystroke.
struct Searched {
    QString folded;   // foldedText
    qint64 start = 0; // milliseconds since the epoch
    qint64 end = 0;
    size_t series = 0; // qHash of the event's series id
};
Searched searched(const CalendarEvent& event);
// The same with each event's Searched, in the events' order.
QList<CalendarEvent> matches(const QString& query, const QList<CalendarEvent>& events,
                             const QList<Searched>& searched, const QDateTime& now);
// Title, place and notes, folded for matching.
QString foldedText(const CalendarEvent& event);
// Index of the first ended result, or the size when none has ended.
qsizetype firstEnded(const QList<CalendarEvent>& results, const QDateTime& now);

} // namespace EventSearch

} // namespace brindlet
