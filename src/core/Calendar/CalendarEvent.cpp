/*
 * Derives an occurrence's id and its meeting link from the event's fields.
 */
#include "core/Calendar/CalendarEvent.h"

#include <cmath>

namespace brindlet {

QString CalendarEvent::id() const {
    // A start 1999 ms after the epoch gives 1, one 1999 ms before it -1.
    const double seconds = static_cast<double>(start.toMSecsSinceEpoch()) / 1000.0;
    return eventID + QLatin1Char('@') + QString::number(static_cast<qint64>(std::trunc(seconds)));
}

std::optional<CallLinks::Link> CalendarEvent::callLink() const {
    std::optional<QString> urlText;
    if (url)
        urlText = url->toString(QUrl::FullyEncoded);
    return CallLinks::find({urlText, location, notes});
}

} // namespace brindlet
