#include "app/Calendar/ReminderRowView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Look/Theme.h"
#include "core/Calendar/DayListRules.h"
#include "core/Calendar/MonthLayout.h"
#include "core/DateFormatters.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace brindlet {

ReminderRowView::ReminderRowView(const CalendarReminder& reminder, const QColor& color, QWidget* parent)
    : DayRowView(parent), m_reminder(reminder), m_check(new QToolButton(this)), m_time(new QLabel(this)),
      m_title(new QLabel(this)) {
    setObjectName(QStringLiteral("calendar.reminder"));
    const QColor quiet = Theme::color(ThemePalette::quietText(), this);
    const bool done = reminder.isCompleted;
    m_check->setObjectName(QStringLiteral("calendar.reminder.check"));
    m_check->setAutoRaise(true);
    m_check->setFocusPolicy(Qt::NoFocus);
    m_check->setIcon(
        done ? Theme::symbol(QStringLiteral("checkmark.circle.fill"), 15, QFont::Normal,
                             //: Reminder: accessibility name of the circle of a reminder that is done
                             tr("Completed"), color)
             : Theme::symbol(QStringLiteral("circle"), 15, QFont::Normal,
                             //: Reminder: accessibility name of the circle of a reminder still to do
                             tr("Not completed"), color));
    //: Calendar: menu item and tooltip for a reminder that is done / still to do
    const QString tip = done ? tr("Mark as Not Completed") : tr("Mark as Completed");
    m_check->setToolTip(tip);
    m_check->setAccessibleName(tip);
    m_check->setEnabled(!reminder.isReadOnly);
    connect(m_check, &QToolButton::clicked, this, &ReminderRowView::checkClicked);

    QFont digits = Theme::font(11);
    digits.setStyleHint(QFont::Monospace);
    m_time->setFont(digits);
    CalendarColors::setTextColor(m_time, quiet);
    m_time->setText(DayListRules::reminderLine(
        reminder, [](const QDateTime& moment) { return DateFormatters::shortTime()->format(moment); }));
    m_title->setFont(Theme::font(12, QFont::Medium));
    //: Calendar: the name of a reminder without a title
    m_title->setText(reminder.title.isEmpty() ? tr("New Reminder") : reminder.title);
    if (done)
        CalendarColors::setTextColor(m_title, quiet);
    //: Calendar: accessibility name of a reminder that is done (its title, then its time and Reminder)
    setAccessibleName(done ? tr("%1, %2, completed").arg(m_title->text(), m_time->text())
                           : m_title->text() + QStringLiteral(", ") + m_time->text());
}

int ReminderRowView::preferredHeight() const {
    return MonthLayout::rnd(40 * Theme::textScale());
}

QString ReminderRowView::selectionID() const {
    return QStringLiteral("reminder:") + m_reminder.id;
}

void ReminderRowView::resizeEvent(QResizeEvent* event) {
    DayRowView::resizeEvent(event);
    const double s = Theme::textScale();
    using MonthLayout::rnd;
    const int circle = rnd(20 * s);
    m_check->setGeometry(4, rnd((height() - circle) / 2.0), circle, circle);
    const int x = 4 + circle + 4;
    const int width = std::max(0, this->width() - x - 6);
    m_time->setGeometry(x, rnd(5 * s), width, rnd(14 * s));
    m_title->setGeometry(x, rnd(20 * s), width, rnd(16 * s));
}

} // namespace brindlet
