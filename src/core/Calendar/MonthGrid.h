#pragma once

#include "core/Calendar/CalendarMath.h"

#include <QDateTime>
#include <QList>

namespace brindlet {

// The whole weeks shown for one month, from the calendar's first weekday.
struct MonthGrid {
    struct Week {
        int number = 0;        // the week-of-year of its fourth day
        QList<QDateTime> days; // seven, each the start of its day
        friend bool operator==(const Week&, const Week&) = default;
    };

    QDateTime month; // the first moment of the month
    QList<Week> weeks;

    MonthGrid(const QDateTime& containing, const CalendarMath& calendar);
    // Every day of every week, in order.
    QList<QDateTime> days() const;

    friend bool operator==(const MonthGrid&, const MonthGrid&) = default;
};

} // namespace brindlet
