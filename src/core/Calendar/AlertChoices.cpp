#include "core/Calendar/AlertChoices.h"

#include <QCoreApplication>
#include <cmath>

namespace brindlet::AlertChoices {

namespace {

QString allDayTitle(double offset, const std::function<QString(ClockTime)>& clock) {
    const auto days = static_cast<qint64>(std::ceil(-offset / 86400.0));
    const qint64 secondOfDay = days * 86400 + static_cast<qint64>(std::trunc(offset));
    if (days < 0 || secondOfDay < 0 || secondOfDay >= 86400)
        //: Event alert: a time the menu has no choice for
        return QCoreApplication::translate("AlertChoices", "Custom");
    const ClockTime time{static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay % 3600 / 60)};
    const QString text = clock ? clock(time) : QString();
    if (days == 0)
        //: All-day event alert: on the day, at a time (On the Day (09:00))
        return QCoreApplication::translate("AlertChoices", "On the Day (%1)").arg(text);
    if (days == 7)
        //: All-day event alert: a week before, at a time (1 Week Before (09:00))
        return QCoreApplication::translate("AlertChoices", "1 Week Before (%1)").arg(text);
    //: All-day event alert: days before, at a time (2 Days Before (09:00))
    return QCoreApplication::translate("AlertChoices", "%n Days Before (%1)", nullptr, int(days)).arg(text);
}

QString timedTitle(double offset) {
    if (offset == 0)
        //: Event alert: when the event starts
        return QCoreApplication::translate("AlertChoices", "At Time of Event");
    const auto minutes = static_cast<qint64>(std::trunc(std::fabs(offset) / 60.0));
    const bool before = offset < 0;
    if (minutes >= 1 && minutes % 1440 == 0) {
        const int days = static_cast<int>(minutes / 1440);
        if (before)
            //: Event alert or early reminder: days before (2 Days Before)
            return QCoreApplication::translate("AlertChoices", "%n Days Before", nullptr, days);
        //: Event alert: days after the start (2 Days After)
        return QCoreApplication::translate("AlertChoices", "%n Days After", nullptr, days);
    }
    if (minutes >= 1 && minutes % 60 == 0) {
        const int hours = static_cast<int>(minutes / 60);
        if (before)
            //: Event alert or early reminder: hours before (2 Hours Before)
            return QCoreApplication::translate("AlertChoices", "%n Hours Before", nullptr, hours);
        //: Event alert: hours after the start (2 Hours After)
        return QCoreApplication::translate("AlertChoices", "%n Hours After", nullptr, hours);
    }
    const int count = static_cast<int>(std::min<qint64>(minutes, INT_MAX));
    if (before)
        //: Event alert or early reminder: minutes before (15 Minutes Before)
        return QCoreApplication::translate("AlertChoices", "%n Minutes Before", nullptr, count);
    //: Event alert: minutes after the start (10 Minutes After)
    return QCoreApplication::translate("AlertChoices", "%n Minutes After", nullptr, count);
}

} // namespace

const QList<double>& timed() {
    static const QList<double> values{0, -300, -600, -900, -1800, -3600, -7200, -86400, -172800};
    return values;
}

const QList<double>& allDay() {
    static const QList<double> values{32400, -54000, -140400, -572400};
    return values;
}

const QList<double>& early() {
    static const QList<double> values{-300, -900, -1800, -3600, -86400};
    return values;
}

QString title(std::optional<double> offset, bool allDay, const std::function<QString(ClockTime)>& clock) {
    if (!offset)
        //: Event alert or early reminder: none
        return QCoreApplication::translate("AlertChoices", "None");
    if (!std::isfinite(*offset))
        //: Event alert: a time the menu has no choice for
        return QCoreApplication::translate("AlertChoices", "Custom");
    return allDay ? allDayTitle(*offset, clock) : timedTitle(*offset);
}

} // namespace brindlet::AlertChoices
