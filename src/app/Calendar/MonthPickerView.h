#pragma once

#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/SidewaysSwipe.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace brindlet {

// The months of one year in three columns under the year and its two arrows; the keys, the arrows
// and sideways scrolling move through the years. A Qt::Popup under the month's title.
class MonthPickerView : public QWidget {
    Q_OBJECT

public:
    MonthPickerView(const QDateTime& month, const CalendarMath& calendar, QWidget* parent = nullptr);

    QSize preferredSize() const;
    const QDateTime& year() const { return m_year; }
    int chosen() const { return m_chosen; }
    const QList<QDateTime>& months() const { return m_months; }
    QString yearTitle() const;
    void pick(int index);
    void moveYears(int by);
    void moveMonths(int by);

signals:
    // The first day of the picked month.
    void picked(const QDateTime& month);
    // Escape, or the picker was hidden.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showYear();
    QRectF cell(int index) const;

    CalendarMath m_calendar;
    QDateTime m_shownMonth;
    QDateTime m_year;
    int m_chosen = 0;
    QList<QDateTime> m_months;
    QLabel* m_yearLabel;
    QToolButton* m_previous;
    QToolButton* m_next;
    SidewaysSwipe m_swipe;
};

} // namespace brindlet
