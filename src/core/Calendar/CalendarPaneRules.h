#pragma once

#include "core/Calendar/CalendarAccess.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brindlet {

// What the Calendar settings pane shows and stores, apart from its widgets.
namespace CalendarPaneRules {

// The lead times offered for the tray's next meeting, in minutes; 0 is the whole day.
QList<qint64> leadChoices();
QString leadTitle(qint64 minutes);

QString accessText(CalendarAccess access);

// Whether a calendar counts for the tray's next meeting: every one while the stored list is empty.
bool countsForMenuBar(const QStringList& stored, const QString& id);

// The list to store once the calendar `id` counts (`on`) or not. The empty list means every
// calendar, so it is stored only when the result holds every current calendar: comparing counts
// alone would let a stale stored id stand in for a calendar the user never chose.
QStringList settingCounts(const QStringList& stored, const QStringList& calendarIDs, const QString& id,
                          bool on);

} // namespace CalendarPaneRules

} // namespace brindlet
