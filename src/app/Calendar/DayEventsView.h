/*
 * Declares the scrolling list of one day, used both in the column and in a popover. The owner sets
 * the controller first and then calls show with the day's events; show reads the controller for
 * the clock, the reminders and the menus. The accessors expose the widgets and the state that the
 * last show left behind.
 */
#pragma once

#include "app/Kit/SlimScrollView.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;

namespace brindlet {

class CalendarColumnActions;
class DayRowView;
class EventRowView;
class NowLineView;

// The selected day's events and reminders under the day's title, with the now line and the
// empty-day text. One lives in the column, one in the day popover.
class DayEventsView : public SlimScrollView {
    Q_OBJECT

public:
    explicit DayEventsView(bool inPopover, QWidget* parent = nullptr);
    using QWidget::show;

    // Not owned. A change here redraws nothing; it takes effect in the list with the next show.
    void setController(CalendarColumnActions* controller) { m_controller = controller; }
    // This overload hides the plain show of QWidget, which the using declaration above brings
    // back.
    void show(const QDateTime& day, const QList<CalendarEvent>& events, const QList<CalendarInfo>& calendars);
    // The height that holds all rows without scrolling; the width does not influence it.
    int fittingHeight(int width) const;
    void select(const std::optional<QString>& id);
    const std::optional<QString>& selectedID() const { return m_selectedID; }

    const QList<DayRowView*>& rows() const { return m_rows; }
    QLabel* dayLabel() const { return m_dayLabel; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    QPushButton* newButton() const { return m_newButton; }
    NowLineView* nowLine() const { return m_nowLine; }
    std::optional<qsizetype> nowIndex() const { return m_nowIndex; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    void fillHeader();

    const bool m_inPopover;
    CalendarColumnActions* m_controller = nullptr;
    // Members are initialised in this order, and the ones below take m_stack or m_header as their
    // parent, so these two must stay ahead of them.
    QWidget* m_stack;
    QWidget* m_header;
    QLabel* m_dayLabel;
    QPushButton* m_newButton;
    QLabel* m_emptyLabel;
    NowLineView* m_nowLine;
    QList<DayRowView*> m_rows; // shown, events then reminders
    // All event rows ever made, including hidden ones kept for a busier day.
    QList<EventRowView*> m_eventRows;
    QList<DayRowView*> m_reminderRows;
    // Position in m_rows the line stands before; equal to or beyond the size means after the last
    // row, empty means no line.
    std::optional<qsizetype> m_nowIndex;
    std::optional<QString> m_selectedID;
    std::optional<QDateTime> m_shownDay;
};

} // namespace brindlet
