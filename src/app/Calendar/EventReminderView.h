#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/MeetingStatus.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

namespace brindlet {

// The 340 × 98 card of the join reminder: a tinted tile with the meeting's symbol, its title, when
// it starts with its call service or place, and Join (with a call link) and Dismiss.
class EventReminderView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 340;
    static constexpr int height = 98;

    EventReminderView(const CalendarEvent& event, MeetingStatus::ReminderMoment moment, const QColor& tint,
                      QWidget* parent = nullptr);

    QString titleText() const;
    QString detailsText() const;

signals:
    void joinClicked();
    void dismissClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* addButton(const QString& title, const char* name, int rightEdge);

    QColor m_tint;
    bool m_hasLink = false;
    QLabel* m_title;
    QLabel* m_details;
};

} // namespace brindlet
