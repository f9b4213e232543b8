/*
 * Shows the event search: a field on top and under it a scrolled list of results with day
 * headings. Typed text goes to the controller, which calls show() with the results; opening,
 * joining and menus go back to the controller as well. Rows and headings are pooled and refilled,
 * with m_rows holding what is shown in order and m_eventRows the events alone. m_chosen indexes
 * m_eventRows, and place() gives the widgets their positions. Without a controller the view still
 * draws, but its actions do nothing.
 */
#include "app/Calendar/CalendarSearchView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/CalendarColumnActions.h"
#include "app/Calendar/EventRowView.h"
#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/SlimScrollView.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/Theme.h"
#include "core/Calendar/EventSearch.h"
#include "core/Calendar/MonthLayout.h"
#include "core/DateFormatters.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace brindlet {

namespace {

// Pooled headings change between two fonts. A label that already has the right one is left alone,
// which spares it a font change and new layout.
void setFontIfOther(QWidget* widget, const QFont& font) {
    if (widget->font() != font)
        widget->setFont(font);
}

} // namespace

CalendarSearchView::CalendarSearchView(QWidget* parent)
    : QWidget(parent), m_bar(new FilesSearchBar(this)), m_scroll(new SlimScrollView(this)),
      m_list(new QWidget), m_message(new QLabel(this)) {
    setObjectName(QStringLiteral("calendar.searchView"));
    QLineEdit* field = m_bar->field();
    //: Calendar search: placeholder and accessibility name of the field
    field->setPlaceholderText(tr("Search events"));
    field->setAccessibleName(tr("Search events"));
    field->setObjectName(QStringLiteral("calendar.search"));
    connect(m_bar, &FilesSearchBar::textChanged, this, [this](const QString& text) {
        if (m_controller)
            m_controller->searchTextChanged(text);
    });
    connect(m_bar, &FilesSearchBar::ended, this, [this] {
        if (m_controller)
            m_controller->exitSearch();
    });
    // Keys typed in the field drive the list while the focus stays in the field: the arrows and
    // Tab move the choice, Return opens it. True means the command was handled here.
    m_bar->takeCommand = [this](FilesSearchBar::Command command) {
        using Command = FilesSearchBar::Command;
        switch (command) {
        case Command::moveDown:
        case Command::insertTab:
            choose(1);
            return true;
        case Command::moveUp:
        case Command::insertBacktab:
            choose(-1);
            return true;
        case Command::insertNewline:
            openChosen();
            return true;
        default:
            return false;
        }
    };
    m_scroll->setWidget(m_list);
    // The list is sized by place(), so the scroll view must not resize it too.
    m_scroll->setWidgetResizable(false);
    m_message->setFont(Theme::font(11));
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWordWrap(true);
    CalendarColors::setTextColor(m_message, Theme::color(ThemePalette::quietText(), this));
    // The message covers part of the scroll view's area, so it is kept above it.
    m_message->raise();
}

QLineEdit* CalendarSearchView::field() const {
    return m_bar->field();
}

// Setting the same text again would still move the cursor to the end and drop the selection, which
// would disturb someone typing.
void CalendarSearchView::setFieldText(const QString& text) {
    if (field()->text() != text)
        field()->setText(text);
}

// The old query is selected, so typing replaces it.
void CalendarSearchView::focusField() {
    field()->setFocus(Qt::OtherFocusReason);
    field()->selectAll();
}

// Grows the pool until the index exists. Labels are never removed, and show() hides those it does
// not need.
QLabel* CalendarSearchView::heading(qsizetype index) {
    while (m_headingPool.size() <= index) {
        auto* label = new QLabel(m_list);
        truncateOnOneLine(label);
        CalendarColors::setTextColor(label, Theme::color(ThemePalette::quietText(), this));
        m_headingPool.append(label);
    }
    return m_headingPool[index];
}

// A row is connected once and reused for many events. The captured position stays right because
// the row at place n in the pool is always the nth event shown. The event itself is read at the
// time of the click, as the row may have been refilled since.
EventRowView* CalendarSearchView::makeRow(qsizetype position) {
    auto* row = new EventRowView(m_list);
    connect(row, &DayRowView::pressed, this, [this, position] { setChosen(int(position)); });
    connect(row, &DayRowView::activated, this, [this, row] {
        // A copy: the row may be filled again meanwhile.
        const CalendarEvent event = row->event();
        if (m_controller)
            m_controller->openEvent(event);
    });
    connect(row, &EventRowView::joinClicked, this, [this, row] {
        if (!m_controller)
            return;
        if (const auto link = row->event().callLink())
            m_controller->join(link->url);
    });
    return row;
}

int CalendarSearchView::scrollPosition() const {
    return m_scroll->verticalScrollBar()->value();
}

// Refills the list. With keepPlace the call counts as an update of the same search: it returns
// early if the fingerprint is unchanged, and otherwise keeps the chosen event and the scroll
// position. Without it the first event is chosen and the list starts at the top.
void CalendarSearchView::show(const QList<CalendarEvent>& results, const QString& query, const QDateTime& now,
                              const QList<CalendarInfo>& calendars, bool keepPlace) {
    // Collects the query and, for each event, the values compared to spot a change, the calendar's
    // colour among them. The separator keeps neighbouring fields apart: "ab" with "c" and "a" with
    // "bc" would otherwise join to the same text.
    QStringList fingerprint{query};
    for (const CalendarEvent& event : results)
        fingerprint.append(QStringList{event.id(), event.title, event.location.value_or(QString()),
                                       QString::number(event.end.toSecsSinceEpoch()), event.calendarID,
                                       CalendarColors::color(calendars, event.calendarID).name()}
                               .join(QChar(31)));
    std::optional<QString> remembered;
    if (keepPlace) {
        if (fingerprint == m_shown)
            return;
        // The choice is remembered by event id, since its index may shift with new results. It has
        // to be read before the pooled rows are refilled below.
        if (m_chosen && *m_chosen < m_eventRows.size())
            remembered = m_eventRows[*m_chosen]->event().id();
    }
    m_shown = fingerprint;
    const int scrolled = scrollPosition();
    m_rows.clear();
    m_eventRows.clear();

    const CalendarMath calendar = m_controller ? m_controller->calendar() : CalendarMath::current();
    const qsizetype firstEnded = EventSearch::firstEnded(results, now);
    const auto dayTitle = DateFormatters::fromTemplate(QStringLiteral("EEEEdMMMMyyyy"));
    const auto timeFormat = DateFormatters::shortTime();
    const QColor quiet = Theme::color(ThemePalette::quietText(), this);
    const QFont earlierFont = Theme::font(12, QFont::DemiBold);
    const QFont dayFont = Theme::font(11, QFont::DemiBold);
    std::optional<QDateTime> lastDay;
    qsizetype headings = 0;
    for (qsizetype index = 0; index < results.size(); ++index) {
        const CalendarEvent& event = results[index];
        // Marks where the ended events begin. With firstEnded at 3, the heading goes above
        // results[3]; at 0 there is nothing before it to set apart, so no heading is made.
        if (index == firstEnded && index > 0) {
            QLabel* label = heading(headings++);
            //: Calendar search: heading above the events that have ended
            label->setText(tr("Earlier"));
            setFontIfOther(label, earlierFont);
            label->setObjectName(QStringLiteral("calendar.search.earlier"));
            CalendarColors::setTextColor(label, palette().color(QPalette::WindowText));
            m_rows.append(label);
        }
        const QDateTime day = calendar.startOfDay(event.start);
        if (!lastDay || *lastDay != day) {
            // A pooled label may have been the "Earlier" heading last time, so the font, object
            // name and colour are set again and not just the text.
            QLabel* label = heading(headings++);
            label->setText(dayTitle->format(day));
            setFontIfOther(label, dayFont);
            label->setObjectName(QString());
            CalendarColors::setTextColor(label, quiet);
            m_rows.append(label);
        }
        lastDay = day;
        const qsizetype position = m_eventRows.size();
        // Positions rise by one, so the pool is short by one row at most and a single append is
        // enough.
        if (m_rowPool.size() <= position)
            m_rowPool.append(makeRow(position));
        EventRowView* row = m_rowPool[position];
        row->configure(event, CalendarColors::color(calendars, event.calendarID), day, now, false, calendar,
                       timeFormat);
        // Captures its own copy of the event and is replaced at each refill, so the menu fits the
        // event now in the row.
        row->menuProvider = [this, event]() -> std::unique_ptr<QMenu> {
            if (!m_controller)
                return nullptr;
            return m_controller->itemMenu(event);
        };
        m_rows.append(row);
        m_eventRows.append(row);
    }
    // Rows and headings left over from a longer result stay in the pools, but hidden.
    for (qsizetype index = m_eventRows.size(); index < m_rowPool.size(); ++index)
        m_rowPool[index]->hide();
    for (qsizetype index = headings; index < m_headingPool.size(); ++index)
        m_headingPool[index]->hide();
    std::optional<int> chosen;
    if (!m_eventRows.isEmpty()) {
        // The first event is the choice unless the remembered one is still among the results. If
        // several rows share its id, the last of them is chosen.
        chosen = 0;
        for (qsizetype index = 0; remembered && index < m_eventRows.size(); ++index)
            if (m_eventRows[index]->event().id() == *remembered)
                chosen = int(index);
    }
    setChosen(chosen);
    for (QWidget* row : m_rows)
        row->show();

    if (query.isEmpty())
        //: Calendar search: hint while the field is empty
        m_message->setText(tr("Search titles, places and notes, a year back and a year ahead."));
    else if (results.isEmpty())
        //: Calendar search: nothing matches
        m_message->setText(tr("No events found"));
    else
        m_message->clear();
    m_message->setHidden(m_message->text().isEmpty());
    // Laid out before scrolling, because the scroll bar's range follows from the height of the
    // content.
    const int content = place();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // A shorter list may not reach the old position. With content 500, viewport 300 and an old
    // value of 260, the bar goes to 200. The inner max keeps the upper limit from falling below 0
    // when the content fits.
    if (keepPlace)
        bar->setValue(std::clamp(scrolled, 0, std::max(0, content - m_scroll->viewport()->height())));
    else
        bar->setValue(0);
}

// Marks one row and clears the others; without an index no row is marked. The index counts events,
// not headings.
void CalendarSearchView::setChosen(std::optional<int> index) {
    m_chosen = index;
    for (qsizetype position = 0; position < m_eventRows.size(); ++position)
        m_eventRows[position]->setSelected(index && *index == position);
}

void CalendarSearchView::choose(int step) {
    if (m_eventRows.isEmpty()) {
        QApplication::beep();
        return;
    }
    // The choice stops at both ends and does not wrap: with three rows, a step down from 2 gives 3
    // and is held at 2. With nothing chosen, either direction leads to the first row.
    const int target = std::clamp(m_chosen.value_or(-1) + step, 0, int(m_eventRows.size()) - 1);
    setChosen(target);
    place();
    const EventRowView* row = m_eventRows[target];
    // Scrolls to the very top first, so the heading above the first event comes into view with it.
    if (target == 0)
        m_scroll->ensureVisible(0, 0, 0, 0);
    // Aims at the middle of the row with a margin of half its height plus 4. A row at 100 that is
    // 40 high gives the point 120 and the margin 24, so 96 to 144 becomes visible.
    m_scroll->ensureVisible(row->x(), row->y() + row->height() / 2, 0, row->height() / 2 + 4);
}

void CalendarSearchView::openChosen() {
    if (!m_controller)
        return;
    // The index is checked against the rows now shown; Return with nothing to open beeps.
    if (!m_chosen || *m_chosen >= m_eventRows.size()) {
        QApplication::beep();
        return;
    }
    m_controller->openEvent(m_eventRows[*m_chosen]->event());
}

void CalendarSearchView::resizeEvent(QResizeEvent*) {
    place();
}

// Places the bar, the list and the message, and returns the height of the content without the
// padding that fills the viewport. show() needs that height to limit the scroll position.
int CalendarSearchView::place() {
    using MonthLayout::rnd;
    const double s = Theme::textScale();
    const int bar = rnd(32 * s);
    m_bar->setGeometry(0, 0, width(), bar);
    m_scroll->setGeometry(0, bar, width(), std::max(height() - bar, 0));
    const int w = m_scroll->viewport()->width();
    int y = 4;
    for (QWidget* row : m_rows) {
        // Tells events from headings by type. One heading and one event 40 high take y from 4 to
        // 30 and then to 72, so the content is 80 high.
        if (auto* event = qobject_cast<EventRowView*>(row)) {
            const int height = event->preferredHeight();
            row->setGeometry(6, y, std::max(w - 12, 0), height);
            y += height + 2;
        } else {
            row->setGeometry(12, y + 6, std::max(w - 24, 0), 16);
            y += 26;
        }
    }
    const int content = m_rows.isEmpty() ? 12 : y + 8;
    // The list is at least as high as the viewport, even with few or no results.
    m_list->setGeometry(0, 0, w, std::max(content, m_scroll->viewport()->height()));
    m_message->setGeometry(16, bar + 24, std::max(width() - 32, 0), 44);
    return content;
}

} // namespace brindlet
