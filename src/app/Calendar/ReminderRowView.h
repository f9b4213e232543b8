#pragma once

#include "app/Calendar/DayRowView.h"
#include "core/Calendar/CalendarReminder.h"

#include <QColor>

class QLabel;
class QToolButton;

namespace brindlet {

// One reminder due on the day: the check circle in its list's colour, the time line and the title.
class ReminderRowView : public DayRowView {
    Q_OBJECT

public:
    ReminderRowView(const CalendarReminder& reminder, const QColor& color, QWidget* parent = nullptr);

    const CalendarReminder& reminder() const { return m_reminder; }
    int preferredHeight() const override;
    QString selectionID() const override;
    QLabel* timeLabel() const { return m_time; }
    QLabel* titleLabel() const { return m_title; }
    QToolButton* checkButton() const { return m_check; }

signals:
    // The check circle was clicked.
    void checkClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CalendarReminder m_reminder;
    QToolButton* m_check;
    QLabel* m_time;
    QLabel* m_title;
};

} // namespace brindlet
