/*
 * Fills and lays out the list of one day: a title band, event rows, reminder rows, the now line
 * and the text of an empty day. Data comes in through show, which reuses event rows, rebuilds
 * reminder rows, restores the selection and ends in place, the one method that sets the geometry.
 * A resize runs place again with the rows already there. Rows signal clicks back here, where they
 * become a selection or a call on the controller; without a controller the list still shows events
 * but the actions do nothing. m_rows holds the visible rows in order, and both the now line and
 * the heights are worked out from it.
 */
#include "app/Calendar/DayEventsView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/CalendarColumnActions.h"
#include "app/Calendar/EventRowView.h"
#include "app/Calendar/NowLineView.h"
#include "app/Calendar/ReminderRowView.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Calendar/DayListRules.h"
#include "core/DateFormatters.h"
#include "core/Log.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

namespace brindlet {

namespace {

// The title's band grows with the text size, so that the title keeps its whole line.
int headerHeight() {
    // 34 at a text scale of 1, 51 at 1.5. Both place and fittingHeight start the rows from this
    // value, so they have to share it.
    return int(std::lround(34 * Theme::textScale()));
}

} // namespace

// The band under the day's title takes the column's colour anew with every change of the look.
void DayEventsView::fillHeader() {
    // In the popover the band scrolls with the rows and covers nothing, so it needs no fill of its
    // own.
    if (m_inPopover)
        return;
    QPalette background = m_header->palette();
    background.setColor(QPalette::Window, Theme::columnBackground(this));
    m_header->setPalette(background);
}

void DayEventsView::changeEvent(QEvent* event) {
    SlimScrollView::changeEvent(event);
    // fillHeader sets the palette of the header, not of this view, so it does not bring this event
    // back here.
    if (event->type() == QEvent::PaletteChange)
        fillHeader();
}

// The label and button are born as children of m_header, and the empty text and now line as
// children of m_stack, so both parents must be made first. The header itself gets its parent only
// in the body, because that depends on where the list lives.
DayEventsView::DayEventsView(bool inPopover, QWidget* parent)
    : SlimScrollView(parent), m_inPopover(inPopover), m_stack(new QWidget), m_header(new QWidget),
      m_dayLabel(new QLabel(m_header)), m_newButton(new QPushButton(m_header)),
      m_emptyLabel(new QLabel(m_stack)), m_nowLine(new NowLineView(m_stack)) {
    setObjectName(inPopover ? QStringLiteral("calendar.dayPopover") : QStringLiteral("calendar.day"));
    setWidget(m_stack);
    // place sizes the stack by hand; a resizable widget would be stretched by the scroll area
    // instead.
    setWidgetResizable(false);
    m_dayLabel->setObjectName(QStringLiteral("calendar.dayTitle"));
    m_dayLabel->setFont(Theme::font(12, QFont::DemiBold));
    truncateOnOneLine(m_dayLabel);
    //: Calendar: menu item and button that makes an event
    m_newButton->setText(tr("New Event"));
    m_newButton->setIcon(Theme::symbol(QStringLiteral("plus"), 12, QFont::DemiBold));
    m_newButton->setFont(Theme::font(13));
    m_newButton->setObjectName(QStringLiteral("calendar.newEvent"));
    // A new event on the day shown; without a controller the button does nothing.
    connect(m_newButton, &QPushButton::clicked, this, [this] {
        qCDebug(Log::calendar()) << "New Event clicked" << (m_shownDay ? "" : "with no day shown");
        if (m_controller && m_shownDay)
            m_controller->newEvent(*m_shownDay);
    });
    //: Calendar: a day without events
    m_emptyLabel->setText(tr("No events"));
    m_emptyLabel->setFont(Theme::font(11));
    TextTint::apply(m_emptyLabel, ThemePalette::quietText());
    m_nowLine->hide();
    if (inPopover) {
        // Inside the stack the title scrolls away together with the rows.
        m_header->setParent(m_stack);
    } else {
        // The title stays put while the rows scroll beneath it.
        m_header->setParent(this);
        m_header->setAutoFillBackground(true);
        fillHeader();
    }
    // setParent hides a widget, so the header has to be shown again.
    m_header->show();
}

// Safe to call again for the same day, for example after events changed: the selection and the
// scroll position are then kept. A selected ID that no longer has a row stays stored but
// highlights nothing.
void DayEventsView::show(const QDateTime& day, const QList<CalendarEvent>& events,
                         const QList<CalendarInfo>& calendars) {
    if (!m_shownDay || *m_shownDay != day) {
        m_selectedID.reset();
        // Another day starts at its top; the same day again keeps where the user scrolled to.
        verticalScrollBar()->setValue(0);
    }
    m_shownDay = day;
    // The controller's clock and calendar take precedence, so that the title, the next event and
    // the now line are all measured against the same moment.
    const QDateTime now = m_controller ? m_controller->now() : QDateTime::currentDateTimeUtc();
    const CalendarMath calendar = m_controller ? m_controller->calendar() : CalendarMath::current();
    // The year is written only when the day lies in another year than now.
    const bool sameYear = calendar.day(day).year() == calendar.day(now).year();
    m_dayLabel->setText(
        DateFormatters::fromTemplate(sameYear ? QStringLiteral("EEEEdMMMM") : QStringLiteral("EEEEdMMMMyyyy"))
            ->format(day));
    // Event rows are kept and filled again; reminders are few and made afresh.
    qDeleteAll(m_reminderRows);
    // Both lists held pointers to the reminder rows just deleted, so both are emptied before
    // anything walks them.
    m_reminderRows.clear();
    m_rows.clear();

    const std::optional<QString> next = DayListRules::nextEventID(day, events, now, calendar);
    // Worked out from the events alone, yet place uses it as an index into m_rows. That holds
    // because the event rows come first there, before the reminders.
    m_nowIndex = DayListRules::nowIndex(day, events, now, calendar);
    m_nowLine->setHidden(!m_nowIndex);
    const auto timeFormat = DateFormatters::shortTime();
    // The pool only grows: after a day with five events, a day with two fills the first two rows
    // and hides the other three. Signals are connected here, once per row, so that refilling does
    // not connect them twice.
    while (m_eventRows.size() < events.size()) {
        // Rows are kept and filled again: they answer for the event they show when asked.
        auto* row = new EventRowView(m_stack);
        connect(row, &DayRowView::pressed, this, [this, row] { select(row->selectionID()); });
        connect(row, &DayRowView::activated, this, [this, row] {
            // A copy: the row may be filled again meanwhile.
            const CalendarEvent event = row->event();
            select(row->selectionID());
            if (m_controller)
                m_controller->edit(event);
        });
        connect(row, &EventRowView::joinClicked, this, [this, row] {
            if (!m_controller)
                return;
            if (const auto link = row->event().callLink())
                m_controller->join(link->url);
        });
        m_eventRows.append(row);
    }
    for (qsizetype index = 0; index < m_eventRows.size(); ++index) {
        EventRowView* row = m_eventRows[index];
        // Hidden rows stay out of m_rows, so they take no space and cannot be selected.
        if (index >= events.size()) {
            row->hide();
            continue;
        }
        const CalendarEvent& event = events[index];
        // When there is no next event the optional is empty and equals no ID, so no row is marked
        // as next.
        row->configure(event, CalendarColors::color(calendars, event.calendarID), day, now,
                       next == event.id(), calendar, timeFormat);
        row->canDrag = m_controller && m_controller->canCopy(event);
        const QString key = row->selectionID();
        // Replaced at each fill, since it keeps its own copies of the key and the event. A right
        // click selects the row before its menu opens.
        row->menuProvider = [this, key, event]() -> std::unique_ptr<QMenu> {
            if (!m_controller)
                return nullptr;
            select(key);
            return m_controller->itemMenu(event);
        };
        row->show();
        m_rows.append(row);
    }
    if (m_controller) {
        for (const CalendarReminder& reminder : m_controller->reminders(day)) {
            // These rows show one reminder for their whole life, so their handlers can keep copies
            // of the key and the reminder instead of asking the row.
            auto* row = new ReminderRowView(
                reminder, CalendarColors::color(m_controller->reminderLists(), reminder.listID), m_stack);
            const QString key = row->selectionID();
            connect(row, &DayRowView::pressed, this, [this, key] { select(key); });
            connect(row, &DayRowView::activated, this, [this, key, reminder] {
                select(key);
                if (m_controller)
                    m_controller->edit(reminder);
            });
            connect(row, &ReminderRowView::checkClicked, this, [this, reminder] {
                if (m_controller)
                    m_controller->setCompleted(reminder, !reminder.isCompleted);
            });
            row->menuProvider = [this, key, reminder]() -> std::unique_ptr<QMenu> {
                if (!m_controller)
                    return nullptr;
                select(key);
                return m_controller->itemMenu(reminder);
            };
            row->show();
            m_rows.append(row);
            m_reminderRows.append(row);
        }
        m_emptyLabel->setText(m_controller->emptyDayText());
    }
    // Reused rows still carry the highlight of the event they showed before, so each row is set
    // anew, on or off.
    for (DayRowView* row : m_rows)
        row->setSelected(m_selectedID && *m_selectedID == row->selectionID());
    m_emptyLabel->setHidden(!m_rows.isEmpty());
    place();
}

// No ID clears the selection. Nothing is signalled to the outside.
void DayEventsView::select(const std::optional<QString>& id) {
    m_selectedID = id;
    for (DayRowView* row : m_rows)
        row->setSelected(id && *id == row->selectionID());
}

int DayEventsView::fittingHeight(int width) const {
    Q_UNUSED(width);
    // An empty day gets a fixed height. Otherwise two rows of 30 at a text scale of 1 need 34 + 32
    // + 32 + 8 = 106; the last 8 are just what the now line takes when it shows, and a margin when
    // it does not.
    if (m_rows.isEmpty())
        return 62;
    int height = headerHeight();
    for (const DayRowView* row : m_rows)
        height += row->preferredHeight() + 2;
    return height + 8;
}

void DayEventsView::resizeEvent(QResizeEvent* event) {
    SlimScrollView::resizeEvent(event);
    place();
}

// Stacks everything from top to bottom by hand. It reads m_rows and m_nowIndex, so both must be up
// to date before it runs.
void DayEventsView::place() {
    const int width = viewport()->width();
    m_header->setGeometry(0, 0, width, headerHeight());
    const QSize button(m_newButton->sizeHint().width(), std::min(m_newButton->sizeHint().height(), 28));
    // In the column the button gives way when the title would get too little room: with a button
    // 100 wide it shows from a width of 200 and is hidden at 199. The popover always keeps it.
    const bool buttonShows = m_inPopover || width - 28 - button.width() >= 72;
    m_newButton->setVisible(buttonShows);
    m_newButton->setGeometry(width - 10 - button.width(), (headerHeight() - button.height()) / 2,
                             button.width(), button.height());
    const int right = buttonShows ? m_newButton->x() : width - 10;
    const int titleHeight = int(std::lround(17 * Theme::textScale()));
    // Starting at 12 and right - 18 wide, the title ends 6 before the button, or before the right
    // margin when the button is hidden.
    m_dayLabel->setGeometry(12, (headerHeight() - titleHeight) / 2, std::max(0, right - 18), titleHeight);

    const int rowWidth = std::max(width - 12, 0);
    int y = headerHeight();
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        // The now line goes above the row with its index and pushes that row and those after it
        // down by 8.
        if (m_nowIndex && *m_nowIndex == index) {
            m_nowLine->setGeometry(6, y - 1, rowWidth, 8);
            y += 8;
        }
        DayRowView* row = m_rows[index];
        row->setGeometry(6, y, rowWidth, row->preferredHeight());
        y += row->preferredHeight() + 2;
    }
    // With the index past the last row the line closes the list. This also covers an empty day,
    // where the empty text then moves down with y.
    if (m_nowIndex && *m_nowIndex >= m_rows.size()) {
        m_nowLine->setGeometry(6, y - 1, rowWidth, 8);
        y += 8;
    }
    m_emptyLabel->setGeometry(12, y + 2, std::max(width - 24, 0), 15);
    // A text that does not fit its line is not shown at all.
    m_emptyLabel->setVisible(m_rows.isEmpty() && m_emptyLabel->sizeHint().width() <= width - 24);
    // At least as high as the viewport, and higher when the rows need it, which is what makes the
    // list scroll.
    m_stack->setGeometry(0, 0, width, std::max(viewport()->height(), fittingHeight(width)));
    // Rows made later would otherwise lie above the header and cover the title.
    m_header->raise();
}

} // namespace brindlet
