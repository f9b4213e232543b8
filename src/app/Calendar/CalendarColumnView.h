#pragma once

#include "app/Calendar/DayPopover.h"
#include "core/Calendar/CalendarAccess.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarReminder.h"
#include "core/Calendar/EventDraft.h"
#include "core/Calendar/MonthGrid.h"
#include "core/Calendar/ReminderDraft.h"
#include "core/Timers/TimerHandle.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <optional>

class QFrame;
class QLabel;

namespace brindlet {

class CalendarAccessView;
class CalendarColumnActions;
class CalendarSearchView;
class Clock;
class DayCellView;
class DayEventsView;
class DesktopEvents;
class EventFormView;
class MonthView;

// The Calendar column: the month beside the day's list from 560 wide, else above it with the day
// shown in a popover under the selected cell; the access prompt, the search and the message line.
class CalendarColumnView : public QWidget {
    Q_OBJECT

public:
    static constexpr int wideFrom = 560;
    using QWidget::show;
    static constexpr double messageSeconds = 5.0;

    explicit CalendarColumnView(Clock& clock, QWidget* parent = nullptr);
    ~CalendarColumnView() override;

    void setController(CalendarColumnActions* controller);
    // Clicks in other applications and other applications becoming active close the day popover.
    void watchDesktop(DesktopEvents* events);

    void show(CalendarAccess access, const MonthGrid& grid, const QDateTime& selected,
              const QList<CalendarEvent>& events, const QList<CalendarInfo>& calendars);
    void setShowsSearch(bool shows);
    bool showsSearch() const { return m_showsSearch; }
    void selectRow(const QString& id);
    void announceMonth(const QDateTime& day);
    void showMessage(const QString& text);

    void dayClicked(const QDateTime& day);
    void updateDayPopover();
    void closeDayPopover();

    CalendarAccess access() const { return m_access; }
    std::optional<QDateTime> shownDay() const { return m_shownDay; }
    CalendarAccessView* accessView() const { return m_accessView; }
    MonthView* monthView() const { return m_monthView; }
    QFrame* divider() const { return m_divider; }
    DayEventsView* dayView() const { return m_dayView; }
    DayEventsView* dayPopoverList() const { return m_dayPopoverList; }
    DayPopover* dayPopover() const { return m_dayPopover; }

    // The event form, in a frameless tool window beside the selected day (wide) or below it
    // (narrow); a tool window rather than a popup, so that questions asked over it keep it open.
    void showForm(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                  const QList<CalendarInfo>& calendars);
    void showForm(const ReminderDraft& draft, const std::optional<CalendarReminder>& editing);
    void closeForm();
    // The form's content changed size: the window follows, its top edge kept where it was.
    void formSizeChanged();
    // The tallest the form may be: the screen's available height (wide), or the larger room above
    // or below the day (narrow), less 30 and never below 220; none without a screen.
    std::optional<int> formMaxHeight() const;
    static int formMaxHeight(const QRect& available, const QRect& anchor, bool wide);
    // Where the form goes: left of the cell in a wide column, under it in a narrow one, on the
    // other side when the screen has no room there; always on the screen.
    static QPoint formPosition(const QRect& room, const QRect& cell, const QSize& form, bool wide);
    bool showsForm() const;
    EventFormView* formView() const { return m_formView; }
    QWidget* formWindow() const { return m_formWindow; }
    // Raised by each form shown: a save that ends after another form opened leaves that one alone.
    int formSession() const { return m_formSession; }
    CalendarSearchView* searchView() const { return m_searchView; }
    QLabel* messageLabel() const { return m_messageLabel; }

signals:
    // The form opened (true) or closed (false): the panel stays open meanwhile.
    void formShownChanged(bool shown);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    bool usesInlineList() const;
    DayCellView* anchorCell() const;
    bool handleShortcut(QKeyEvent* event);
    void updateFiltering();
    void presentForm();
    QWidget* formAnchor() const;

    Clock& m_clock;
    CalendarColumnActions* m_controller = nullptr;
    CalendarAccessView* m_accessView;
    MonthView* m_monthView;
    QFrame* m_divider;
    DayEventsView* m_dayView;
    DayEventsView* m_dayPopoverList;
    CalendarSearchView* m_searchView;
    QLabel* m_messageLabel;
    QPointer<DayPopover> m_dayPopover;
    EventFormView* m_formView;
    QWidget* m_formWindow;
    int m_formSession = 0;
    CalendarAccess m_access = CalendarAccess::notDetermined;
    std::optional<QDateTime> m_shownDay;
    QList<CalendarInfo> m_calendars;
    bool m_showsSearch = false;
    bool m_wantsDayPopover = false;
    bool m_filtering = false;
    TimerHandle m_messageTimer;
};

} // namespace brindlet
