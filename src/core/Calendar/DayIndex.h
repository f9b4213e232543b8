#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarMath.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

namespace brindlet {

// The loaded events sorted onto the days of a month grid in one pass, so that a day's list and
// its dots need not look at every event again. Gives what DayContents::events and
// MonthLayout::dots give for the same days.
class DayIndex {
public:
    DayIndex() = default;
    DayIndex(const QList<QDateTime>& days, const QList<CalendarEvent>& events, const CalendarMath& calendar);

    // The day's events in the day list's order; none for a day outside the index.
    std::optional<QList<CalendarEvent>> events(const QDateTime& day) const;
    // The calendars with events on the grid's day at `index`, at most four.
    QStringList dots(qsizetype index) const;
    qsizetype size() const { return m_days.size(); }

private:
    struct Day {
        qint64 start = 0;
        QList<CalendarEvent> listed;
        QStringList dots;
    };
    std::optional<qsizetype> indexOf(const QDateTime& day) const;

    QList<Day> m_days;
    qint64 m_end = 0;
};

} // namespace brindlet
