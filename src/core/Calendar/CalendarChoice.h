#pragma once

#include "core/Calendar/CalendarInfo.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// How the Calendar column orders the user's calendars and picks the one that takes a new event.
namespace CalendarChoice {

// Texts compared the way file managers do: by the locale's rules, digits as numbers.
int compare(const QString& a, const QString& b, const QLocale& locale = QLocale());
// By account, then by title.
QList<CalendarInfo> sorted(const QList<CalendarInfo>& calendars, const QLocale& locale = QLocale());
// The preferred calendar when it is writable and shown; else the first writable shown calendar;
// else the first writable calendar at all; else none. `sortedCalendars` is in sorted() order.
std::optional<QString> newEventCalendarID(const std::optional<QString>& preferred,
                                          const QList<CalendarInfo>& sortedCalendars,
                                          const std::function<bool(const QString&)>& shows);

} // namespace CalendarChoice

} // namespace brindlet
