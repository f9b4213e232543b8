/*
 * Shows a chosen day as a button's title and lets the user change it in a popup month calendar.
 * Every change of date, calendar or compact mode ends in refreshTitle(), which compares the date
 * with the injected clock. A click opens or closes the popup through toggle(); a day clicked there
 * goes to pick(), which keeps the time of day, stores the new moment and emits dayPicked().
 */
#include "app/Calendar/DayButton.h"

#include "app/Look/Theme.h"
#include "core/DateFormatters.h"

#include <QCalendarWidget>
#include <QTimeZone>
#include <QVBoxLayout>

namespace brindlet {

namespace {

// The formatter is fetched under a key made of the skeleton and the calendar's time zone; the
// lambda sets the format from the skeleton.
QString formatted(const QDateTime& moment, const QString& skeleton, const CalendarMath& calendar) {
    return DateFormatters::shared()
        .current(QStringLiteral("template ") + skeleton, calendar.timeZone(),
                 [skeleton](DateFormatters::Formatter& formatter) {
                     formatter.setLocalizedFormatFromTemplate(skeleton);
                 })
        ->format(moment);
}

} // namespace

// Works with the current calendar and system clock until setCalendar() replaces them.
DayButton::DayButton(QWidget* parent)
    : QPushButton(parent), m_calendar(CalendarMath::current()),
      m_now([] { return QDateTime::currentDateTime(); }), m_date(QDateTime::currentDateTime()) {
    setFont(Theme::font(13));
    setIcon(Theme::symbol(QStringLiteral("chevron.down"), 8, QFont::DemiBold));
    setLayoutDirection(Qt::RightToLeft); // the chevron after the words
    connect(this, &QPushButton::clicked, this, &DayButton::toggle);
    refreshTitle();
}

void DayButton::setCalendar(const CalendarMath& calendar, std::function<QDateTime()> now) {
    m_calendar = calendar;
    m_now = std::move(now);
    refreshTitle();
}

// Emits nothing, so setting the date from code is not taken for a pick by the user.
void DayButton::setDateValue(const QDateTime& date) {
    m_date = date;
    refreshTitle();
}

void DayButton::setCompact(bool compact) {
    m_compact = compact;
    refreshTitle();
}

// The year is added only when it differs from the current one, and the weekday only when no
// relative word fits.
QString DayButton::longText() const {
    const QDateTime now = m_now();
    const bool thisYear = m_calendar.day(m_date).year() == m_calendar.day(now).year();
    const QString date =
        formatted(m_date, thisYear ? QStringLiteral("MMMMd") : QStringLiteral("MMMMdy"), m_calendar);
    // Counted between starts of days, not in elapsed hours: from 23:30 today to 00:15 tomorrow is
    // 1 day.
    const qint64 days = m_calendar.daysBetween(m_calendar.startOfDay(now), m_calendar.startOfDay(m_date));
    if (days == 0)
        //: A day: today and its date (Today, October 25)
        return tr("Today, %1").arg(date);
    if (days == 1)
        //: A day: tomorrow and its date (Tomorrow, October 26)
        return tr("Tomorrow, %1").arg(date);
    if (days == -1)
        //: A day: yesterday and its date (Yesterday, October 24)
        return tr("Yesterday, %1").arg(date);
    return formatted(m_date, QStringLiteral("EEEE"), m_calendar) + QStringLiteral(", ") + date;
}

void DayButton::refreshTitle() {
    const QDateTime now = m_now();
    const QString words = longText();
    // Carries the full words even when the compact title shows only "Today".
    setAccessibleDescription(words);
    if (!m_compact) {
        setText(words);
        return;
    }
    const qint64 days = m_calendar.daysBetween(m_calendar.startOfDay(now), m_calendar.startOfDay(m_date));
    if (days == 0)
        //: A day: today
        setText(tr("Today"));
    else if (days == 1)
        //: A day: tomorrow
        setText(tr("Tomorrow"));
    else if (days == -1)
        //: A day: yesterday
        setText(tr("Yesterday"));
    else
        setText(formatted(m_date,
                          m_calendar.day(m_date).year() == m_calendar.day(now).year()
                              ? QStringLiteral("EEEdMMM")
                              : QStringLiteral("EEEdMMMy"),
                          m_calendar));
}

// Moves the date to another day at the same local time: 14:30 on the 25th becomes 14:30 on the
// picked day.
void DayButton::pick(const QDate& day) {
    const QTime time = m_calendar.local(m_date).time();
    const QTimeZone zone = m_calendar.timeZone();
    QDateTime moment(day, time, zone);
    // A time inside a clock change may come back shifted but still valid, so the time is compared
    // as well. If clocks jump from 02:00 to 03:00, a wanted 02:30 becomes 03:00.
    if (!moment.isValid() || moment.toTimeZone(zone).time() != time) {
        // The time does not exist that day: take the first one after the gap.
        const QTimeZone::OffsetData next = zone.nextTransition(m_calendar.startOfDay(day));
        // The next transition may lie months ahead; it is used only when it falls on the picked
        // day.
        if (next.atUtc.isValid() && m_calendar.day(next.atUtc) == day)
            moment = next.atUtc.toTimeZone(zone);
    }
    setDateValue(moment.isValid() ? moment : m_calendar.startOfDay(day));
    emit dayPicked();
}

void DayButton::toggle() {
    if (m_popup && m_popup->isVisible()) {
        m_popup->close();
        return;
    }
    // The popup is placed from the button's position on screen, so the button must be showing and
    // have a size.
    if (!window() || !window()->isVisible() || !isVisible() || rect().isEmpty())
        return;
    // Built at the first opening and kept as the button's child for later ones.
    if (!m_popup) {
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(objectName() + QStringLiteral(".popup"));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(8, 8, 8, 8);
        m_picker = new QCalendarWidget(m_popup);
        m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_picker->setFirstDayOfWeek(m_calendar.firstWeekday());
        layout->addWidget(m_picker);
        // A click on a day picks it; paging the months only pages.
        connect(m_picker, &QCalendarWidget::clicked, this, [this](QDate day) {
            // Closed first, so receivers of dayPicked() run with the popup already gone.
            m_popup->close();
            pick(day);
        });
    }
    // Set at each opening, because the minimum and the date may have changed since the last one.
    // Without a minimum, days go back to the year 100.
    m_picker->setMinimumDate(m_minimum ? m_calendar.day(*m_minimum) : QDate(100, 1, 1));
    m_picker->setSelectedDate(m_calendar.day(m_date));
    m_popup->adjustSize();
    // A popup is a window of its own, so the button's lower left corner is converted to screen
    // coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_picker->setFocus(Qt::PopupFocusReason);
}

} // namespace brindlet
