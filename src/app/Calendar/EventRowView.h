#pragma once

#include "app/Calendar/DayRowView.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarMath.h"

#include <QColor>
#include <QDateTime>

class QLabel;
class QPushButton;

namespace brindlet {

// One event under a day: the calendar's colour bar, the time line, the title, the place or the
// meeting service, and a Join button that shrinks to a symbol or goes when the row is narrow.
class EventRowView : public DayRowView {
    Q_OBJECT

public:
    EventRowView(const CalendarEvent& event, const QColor& color, const QDateTime& day, const QDateTime& now,
                 bool isNext, const CalendarMath& calendar, QWidget* parent = nullptr);

    std::function<void()> onJoin;

    const CalendarEvent& event() const { return m_event; }
    int preferredHeight() const override;
    QString selectionID() const override;

    QLabel* timeLabel() const { return m_time; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* placeLabel() const { return m_place; }
    QPushButton* joinButton() const { return m_join; }
    bool joinIsCompact() const { return m_compact; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setJoin(bool compact);

    CalendarEvent m_event;
    QColor m_barColor;
    QLabel* m_time;
    QLabel* m_title;
    QLabel* m_place;
    QPushButton* m_join;
    bool m_compact = false;
    bool m_joinFormSet = false;
    int m_fullJoinWidth = 0;
    int m_compactJoinWidth = 0;
};

} // namespace brindlet
