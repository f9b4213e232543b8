#pragma once

#include "app/Calendar/MonthPickerView.h"
#include "app/Calendar/MonthSlideView.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/DayIndex.h"
#include "core/Calendar/MonthGrid.h"
#include "core/Calendar/SidewaysDrag.h"
#include "core/Calendar/SidewaysSwipe.h"

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace brindlet {

class CalendarColumnActions;
class DayCellView;
class MonthTitleButton;

// The month: its title with the month picker, the previous, next and Today buttons, the weekday
// initials, the week numbers and the day cells with their event dots.
class MonthView : public QWidget {
    Q_OBJECT

public:
    explicit MonthView(QWidget* parent = nullptr);
    using QWidget::show;

    void setController(CalendarColumnActions* controller) { m_controller = controller; }
    void show(const MonthGrid& grid, const QDateTime& selected, const QList<CalendarEvent>& events,
              const QList<CalendarInfo>& calendars);
    int preferredHeight() const;
    DayCellView* dayCell(const QPoint& point) const;
    DayCellView* dropCell() const { return m_dropCell; }
    const QList<DayCellView*>& dayViews() const { return m_days; }
    const QList<QLabel*>& weekLabels() const { return m_weekLabels; }
    const QList<QLabel*>& weekdayLabels() const { return m_weekdayLabels; }
    MonthTitleButton* titleButton() const { return m_title; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QPushButton* todayButton() const { return m_today; }
    MonthPickerView* monthPicker() const { return m_picker; }
    void showMonthPicker();
    void closeMonthPicker();
    // Runs the slide a change of month left pending; the controller calls it after each show.
    void slideIfPending();
    MonthSlideView* slideView() const { return m_slideView; }
    // Slides also where there is nothing to see them (tests).
    void setSlidesInChecks(bool on) { m_slidesInChecks = on; }
    // The rectangle of the day cells, under the header and the weekday row.
    QRect dayGridRect() const;
    // Sideways scrolling: plain wheels step months, trackpad drags move the month with the fingers.
    // Answers false for an event it leaves to others.
    bool scrolled(double dx, double dy, SidewaysDrag::Phase phase, bool momentum, double seconds);

signals:
    // A day cell was clicked once and selected.
    void dayClicked(const QDateTime& day);
    // A sideways drag of the month began.
    void dragBegan();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void layoutAll();
    void moveDays(int days);
    void moveMonths(int months);
    // The operation a drag over this point would do; sets the drop cell.
    Qt::DropAction dropAction(const QDropEvent& event);
    void setDropCell(DayCellView* cell);
    bool canSlide() const;
    std::optional<QPixmap> picture();
    void fill(const MonthGrid& grid, const QDateTime& selected, const QList<CalendarEvent>& events,
              const QList<CalendarInfo>& calendars);
    bool beginFollowing();
    void follow(double travel);
    void letGo(double travel, double velocity);
    void startSlide(MonthSlideView* view);
    void endSlide();

    CalendarColumnActions* m_controller = nullptr;
    MonthTitleButton* m_title;
    QToolButton* m_previous;
    QToolButton* m_next;
    QPushButton* m_today;
    QList<QLabel*> m_weekdayLabels;
    QList<QLabel*> m_weekLabels;
    QList<DayCellView*> m_days;
    std::optional<MonthGrid> m_grid;
    // The dots of the shown events, kept while the events and the grid stay.
    DayIndex m_dayIndex;
    QList<CalendarEvent> m_indexedEvents;
    QList<QDateTime> m_indexedDays;
    int m_selectedRow = 0;
    SidewaysSwipe m_swipe;
    SidewaysDrag m_drag;
    struct Shown {
        MonthGrid grid;
        QDateTime selected;
        QList<CalendarEvent> events;
        QList<CalendarInfo> calendars;
    };
    std::optional<Shown> m_shown;
    QPointer<MonthSlideView> m_slideView;
    bool m_followsFingers = false;
    std::optional<QDateTime> m_landingMonth;
    struct PendingSlide {
        QPixmap picture;
        int way = 0;
    };
    std::optional<PendingSlide> m_pendingSlide;
    bool m_hidesDays = false;
    bool m_slidesInChecks = false;
    QPointer<MonthPickerView> m_picker;
    DayCellView* m_dropCell = nullptr; // cells live as long as the month view
};

} // namespace brindlet
