#include "app/Calendar/CalendarSearchView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/CalendarColumnActions.h"
#include "app/Calendar/EventRowView.h"
#include "app/Look/SlimScrollView.h"
#include "app/Look/Theme.h"
#include "core/Calendar/EventSearch.h"
#include "core/Calendar/MonthLayout.h"
#include "core/DateFormatters.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>

namespace brindlet {

namespace {

QFont scaled(double size, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPointSizeF(size * Theme::textScale());
    font.setWeight(weight);
    return font;
}

} // namespace

CalendarSearchView::CalendarSearchView(QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_scroll(new SlimScrollView(this)), m_list(new QWidget),
      m_message(new QLabel(this)) {
    setObjectName(QStringLiteral("calendar.searchView"));
    //: Calendar search: placeholder and accessibility name of the field
    m_field->setPlaceholderText(tr("Search events"));
    m_field->setAccessibleName(tr("Search events"));
    m_field->setObjectName(QStringLiteral("calendar.search"));
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_controller)
            m_controller->searchTextChanged(text);
    });
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(false);
    m_message->setFont(scaled(11));
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWordWrap(true);
    CalendarColors::setTextColor(m_message, Theme::color(ThemePalette::quietText(), this));
    m_message->raise();
}

void CalendarSearchView::setFieldText(const QString& text) {
    if (m_field->text() != text)
        m_field->setText(text);
}

void CalendarSearchView::focusField() {
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

int CalendarSearchView::scrollPosition() const {
    return m_scroll->verticalScrollBar()->value();
}

void CalendarSearchView::show(const QList<CalendarEvent>& results, const QString& query, const QDateTime& now,
                              const QList<CalendarInfo>& calendars, bool keepPlace) {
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
        if (m_chosen && *m_chosen < m_eventRows.size())
            remembered = m_eventRows[*m_chosen]->event().id();
    }
    m_shown = fingerprint;
    const int scrolled = scrollPosition();
    qDeleteAll(m_rows);
    m_rows.clear();
    m_eventRows.clear();

    const CalendarMath calendar = m_controller ? m_controller->calendar() : CalendarMath::current();
    const qsizetype firstEnded = EventSearch::firstEnded(results, now);
    std::optional<QDateTime> lastDay;
    QPointer<CalendarSearchView> self(this);
    for (qsizetype index = 0; index < results.size(); ++index) {
        const CalendarEvent& event = results[index];
        if (index == firstEnded && index > 0) {
            //: Calendar search: heading above the events that have ended
            auto* heading = new QLabel(tr("Earlier"), m_list);
            heading->setFont(scaled(12, QFont::DemiBold));
            heading->setObjectName(QStringLiteral("calendar.search.earlier"));
            m_rows.append(heading);
        }
        const QDateTime day = calendar.startOfDay(event.start);
        if (!lastDay || *lastDay != day) {
            auto* label = new QLabel(
                DateFormatters::fromTemplate(QStringLiteral("EEEEdMMMMyyyy"))->format(day), m_list);
            label->setFont(scaled(11, QFont::DemiBold));
            CalendarColors::setTextColor(label, Theme::color(ThemePalette::quietText(), this));
            m_rows.append(label);
        }
        lastDay = day;
        auto* row = new EventRowView(event, CalendarColors::color(calendars, event.calendarID), day, now,
                                     false, calendar, m_list);
        const int position = int(m_eventRows.size());
        row->onSelect = [self, position] {
            if (self)
                self->setChosen(position);
        };
        row->onOpen = [self, event] {
            if (self && self->m_controller)
                self->m_controller->openEvent(event);
        };
        row->onJoin = [self, event] {
            if (!self || !self->m_controller)
                return;
            if (const auto link = event.callLink())
                self->m_controller->join(link->url);
        };
        m_rows.append(row);
        m_eventRows.append(row);
    }
    std::optional<int> chosen;
    if (!m_eventRows.isEmpty()) {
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
    const int content = place();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (keepPlace)
        bar->setValue(std::clamp(scrolled, 0, std::max(0, content - m_scroll->viewport()->height())));
    else
        bar->setValue(0);
}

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
    const int target = std::clamp(m_chosen.value_or(-1) + step, 0, int(m_eventRows.size()) - 1);
    setChosen(target);
    place();
    const EventRowView* row = m_eventRows[target];
    if (target == 0)
        m_scroll->ensureVisible(0, 0, 0, 0);
    m_scroll->ensureVisible(row->x(), row->y() + row->height() / 2, 0, row->height() / 2 + 4);
}

void CalendarSearchView::openChosen() {
    if (!m_controller)
        return;
    if (!m_chosen || *m_chosen >= m_eventRows.size()) {
        QApplication::beep();
        return;
    }
    m_controller->openEvent(m_eventRows[*m_chosen]->event());
}

bool CalendarSearchView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Tab:
            choose(1);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Backtab:
            choose(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openChosen();
            return true;
        case Qt::Key_Escape:
            // A field with text is cleared first; an empty one ends the search.
            if (!m_field->text().isEmpty()) {
                m_field->clear();
                if (m_controller)
                    m_controller->searchTextChanged(QString());
            } else if (m_controller) {
                m_controller->exitSearch();
            }
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarSearchView::resizeEvent(QResizeEvent*) {
    place();
}

int CalendarSearchView::place() {
    using MonthLayout::rnd;
    const double s = Theme::textScale();
    const int bar = rnd(32 * s);
    m_field->setGeometry(6, 4, std::max(0, width() - 12), bar - 8);
    m_scroll->setGeometry(0, bar, width(), std::max(height() - bar, 0));
    const int w = m_scroll->viewport()->width();
    int y = 4;
    for (QWidget* row : m_rows) {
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
    m_list->setGeometry(0, 0, w, std::max(content, m_scroll->viewport()->height()));
    m_message->setGeometry(16, bar + 24, std::max(width() - 32, 0), 44);
    return content;
}

} // namespace brindlet
