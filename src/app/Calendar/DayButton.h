#pragma once

#include "core/Calendar/CalendarMath.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

class QCalendarWidget;

namespace brindlet {

// A day of the event form in words ("Today", "Wed, Oct 25"); a click opens a month calendar
// below it to pick another day.
class DayButton : public QPushButton {
    Q_OBJECT

public:
    explicit DayButton(QWidget* parent = nullptr);

    // The calendar and the moment the words are measured against; the user's by default.
    void setCalendar(const CalendarMath& calendar, std::function<QDateTime()> now);

    QDateTime dateValue() const { return m_date; }
    // The owner's assignment: refreshes the words, never reports a pick.
    void setDateValue(const QDateTime& date);
    // The earliest day the calendar offers (the whole of that day); none for no limit.
    void setMinimum(const std::optional<QDateTime>& minimum) { m_minimum = minimum; }
    void setCompact(bool compact);
    // The long words, also when the title is compact ("Today, October 25").
    QString longText() const;

    // Moves to `day` keeping the time of day (in a daylight-saving gap, the next time that
    // exists), then reports the pick.
    void pick(const QDate& day);
    QCalendarWidget* calendarWidget() const { return m_picker; }
    QWidget* popup() const { return m_popup; }

signals:
    // The user picked a day.
    void dayPicked();

private:
    void refreshTitle();
    void toggle();

    CalendarMath m_calendar;
    std::function<QDateTime()> m_now;
    QDateTime m_date;
    std::optional<QDateTime> m_minimum;
    bool m_compact = false;
    QPointer<QWidget> m_popup;
    QCalendarWidget* m_picker = nullptr;
};

} // namespace brindlet
