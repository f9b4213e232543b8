/*
 * Supplies the texts and the stored calendar list of the Calendar settings pane. An empty stored
 * list stands for every calendar, and both the test for one calendar and the change of the list
 * follow that reading. The functions keep no state; the caller passes the stored list in and
 * stores what comes back.
 */
#include "core/Calendar/CalendarPaneRules.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

namespace brindlet::CalendarPaneRules {

QList<qint64> leadChoices() {
    return {0, 5, 10, 15, 30, 60, 120};
}

QString leadTitle(qint64 minutes) {
    if (minutes == 0)
        return QCoreApplication::translate("CalendarPane", "All day");
    // A division among translate()'s arguments stalls lupdate.
    const int hours = int(minutes / 60);
    // The singular holds also where no catalogue is installed.
    if (hours == 1)
        return QCoreApplication::translate("CalendarPane", "1 hour before");
    if (hours > 1)
        return QCoreApplication::translate("CalendarPane", "%n hours before", nullptr, hours);
    return QCoreApplication::translate("CalendarPane", "%n minutes before", nullptr, int(minutes));
}

QString accessText(CalendarAccess access) {
    switch (access) {
    case CalendarAccess::notDetermined:
        return QCoreApplication::translate("CalendarPane", "Not asked yet");
    case CalendarAccess::denied:
    case CalendarAccess::restricted:
        return QCoreApplication::translate("CalendarPane", "Not allowed");
    case CalendarAccess::writeOnly:
        return QCoreApplication::translate("CalendarPane", "Only adding events");
    case CalendarAccess::fullAccess:
        return QCoreApplication::translate("CalendarPane", "Allowed");
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // about an enumerator that lacks a text.
    return {};
}

bool countsForMenuBar(const QStringList& stored, const QString& id) {
    return stored.isEmpty() || stored.contains(id);
}

QStringList settingCounts(const QStringList& stored, const QStringList& calendarIDs, const QString& id,
                          bool on) {
    QSet<QString> counted(stored.begin(), stored.end());
    // The empty list is written out as the current ids before the change. Otherwise turning b off
    // among a, b and c would remove it from nothing, instead of leaving a and c.
    if (counted.isEmpty())
        counted = QSet<QString>(calendarIDs.begin(), calendarIDs.end());
    if (on)
        counted.insert(id);
    else
        counted.remove(id);
    const bool every =
        std::ranges::all_of(calendarIDs, [&](const QString& c) { return counted.contains(c); });
    if (every)
        return {};
    // A QSet has no fixed order, so sorting makes the same choice give the same list.
    QStringList sorted(counted.begin(), counted.end());
    sorted.sort();
    return sorted;
}

} // namespace brindlet::CalendarPaneRules
