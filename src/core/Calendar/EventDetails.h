#pragma once

#include "core/Calendar/CalendarEvent.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace brindlet {

// The plain-text summary of an event that "Copy Details" and a dragged row carry: the title,
// the days and times, the place and the link, one a line.
namespace EventDetails {

QString of(const CalendarEvent& event, const QTimeZone& timeZone, const QLocale& locale = QLocale());
// The interval in the locale's words: full dates, with short times for a timed event.
QString interval(const QDateTime& from, const QDateTime& to, bool withTimes, const QTimeZone& timeZone,
                 const QLocale& locale = QLocale());

} // namespace EventDetails

} // namespace brindlet
