#pragma once

#include <QList>
#include <QString>

namespace brindlet {

// A calendar of events or a list of reminders.
struct CalendarInfo {
    QString id;
    QString title;
    QList<double> color; // red, green, blue from 0 to 1 (sRGB); empty for none
    QString account;
    bool allowsChanges = false;

    friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
};

} // namespace brindlet
