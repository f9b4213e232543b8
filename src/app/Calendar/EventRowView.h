#pragma once

#include "app/Calendar/DayRowView.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarMath.h"
#include "core/DateFormatters.h"

#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <optional>

class QLabel;
class QMimeData;
class QPushButton;

namespace brindlet {

// One event under a day: the calendar's colour bar, the time line, the title, the place or the
// meeting service, and a Join button that shrinks to a symbol or goes when the row is narrow.
class EventRowView : public DayRowView {
    Q_OBJECT

public:
    explicit EventRowView(QWidget* parent = nullptr);
    EventRowView(const CalendarEvent& event, const QColor& color, const QDateTime& day, const QDateTime& now,
                 bool isNext, const CalendarMath& calendar, QWidget* parent = nullptr);

    // Shows another event: lists keep their rows and fill them again. A list passes the time
    // format it fetched once for all its rows.
    void configure(const CalendarEvent& event, const QColor& color, const QDateTime& day,
                   const QDateTime& now, bool isNext, const CalendarMath& calendar,
                   DateFormatters::FormatterPointer timeFormat = {});

    // Rows of a day list whose event may be copied start drags; search results never do.
    bool canDrag = false;
    // The text other applications get from a drag.
    std::function<QString()> dragDetails;

    const CalendarEvent& event() const { return m_event; }
    const QDateTime& day() const { return m_day; }
    // The three forms a drag carries: occurrence id, the day dragged from, plain text.
    QMimeData* mimeData() const;
    int preferredHeight() const override;
    QString selectionID() const override;

    QLabel* timeLabel() const { return m_time; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* placeLabel() const { return m_place; }
    QPushButton* joinButton() const { return m_join; }
    bool joinIsCompact() const { return m_compact; }

signals:
    void joinClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setJoin(bool compact);
    void placeChildren();

    CalendarEvent m_event;
    QDateTime m_day;
    std::optional<QPointF> m_pressPoint;
    QColor m_barColor;
    QLabel* m_time;
    QLabel* m_title;
    QLabel* m_place;
    QPushButton* m_join;
    bool m_hasCallLink = false; // the notes are searched for a link once per event shown
    bool m_compact = false;
    bool m_joinFormSet = false;
    int m_fullJoinWidth = 0;
    int m_compactJoinWidth = 0;
};

} // namespace brindlet
