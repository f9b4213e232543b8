#include "app/Calendar/EventRowView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Look/Theme.h"
#include "core/Calendar/DayListRules.h"
#include "core/Calendar/MonthLayout.h"
#include "core/DateFormatters.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace brindlet {

namespace {

QFont scaled(double size, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPointSizeF(size * Theme::textScale());
    font.setWeight(weight);
    return font;
}

} // namespace

EventRowView::EventRowView(const CalendarEvent& event, const QColor& color, const QDateTime& day,
                           const QDateTime& now, bool isNext, const CalendarMath& calendar, QWidget* parent)
    : DayRowView(parent), m_event(event), m_time(new QLabel(this)), m_title(new QLabel(this)),
      m_place(new QLabel(this)), m_join(new QPushButton(this)) {
    setObjectName(QStringLiteral("calendar.event"));
    const bool past = !event.isAllDay && event.end <= now;
    m_barColor = color;
    if (past || event.isDeclined)
        m_barColor.setAlphaF(0.35f);
    const QColor quiet = Theme::color(ThemePalette::quietText(), this);

    const auto time = [](const QDateTime& moment) { return DateFormatters::shortTime()->format(moment); };
    QString line = DayListRules::timeText(event, day, calendar, time);
    if (const auto relative = DayListRules::relativeText(event, now, isNext))
        line += QStringLiteral(" · ") + *relative;
    QFont digits = scaled(11);
    digits.setStyleHint(QFont::Monospace);
    m_time->setFont(digits);
    m_time->setText(line);
    CalendarColors::setTextColor(m_time, quiet);

    QFont titleFont = scaled(12, QFont::Medium);
    titleFont.setStrikeOut(event.isDeclined);
    m_title->setFont(titleFont);
    //: Calendar: the name of an event without a title
    m_title->setText(event.title.isEmpty() ? tr("New Event") : event.title);
    if (past || event.isDeclined)
        CalendarColors::setTextColor(m_title, quiet);

    m_place->setFont(scaled(10.5));
    CalendarColors::setTextColor(m_place, quiet);
    const auto link = event.callLink();
    m_place->setText(link ? CallLinks::title(link->service) : event.location.value_or(QString()));
    m_place->setHidden(m_place->text().isEmpty());

    //: Button: joins an online meeting
    m_join->setText(tr("Join"));
    m_join->setObjectName(QStringLiteral("calendar.event.join"));
    m_join->setFocusPolicy(Qt::NoFocus);
    connect(m_join, &QPushButton::clicked, this, [this] {
        if (onJoin)
            onJoin();
    });
    if (link) {
        // Measured once per text size: search lists hundreds of rows.
        static double measuredAt = 0;
        static int full = 0;
        static int compact = 0;
        if (measuredAt != Theme::textScale()) {
            full = m_join->sizeHint().width();
            setJoin(true);
            compact = m_join->sizeHint().width();
            measuredAt = Theme::textScale();
        }
        m_fullJoinWidth = full;
        m_compactJoinWidth = compact;
    }
    setJoin(false);
    m_join->setHidden(!link);

    setAccessibleName(m_title->text() + QStringLiteral(", ") + m_time->text());
}

int EventRowView::preferredHeight() const {
    return MonthLayout::rnd((m_place->isHidden() ? 40 : 52) * Theme::textScale());
}

QString EventRowView::selectionID() const {
    return QStringLiteral("event:") + m_event.id();
}

void EventRowView::setJoin(bool compact) {
    if (m_joinFormSet && compact == m_compact)
        return;
    m_joinFormSet = true;
    m_compact = compact;
    if (compact) {
        m_join->setText(QString());
        m_join->setIcon(Theme::symbol(QStringLiteral("video.fill"), 12, QFont::Normal, tr("Join")));
        m_join->setToolTip(tr("Join"));
    } else {
        m_join->setText(tr("Join"));
        m_join->setIcon(QIcon());
        m_join->setToolTip(QString());
    }
}

void EventRowView::resizeEvent(QResizeEvent* event) {
    DayRowView::resizeEvent(event);
    const int width = this->width();
    const int height = this->height();
    int join = 0;
    if (m_event.callLink()) {
        const int full = std::max(m_fullJoinWidth, 52);
        if (width - 30 - full >= 48)
            join = full;
        else if (width - 30 - m_compactJoinWidth >= 48)
            join = m_compactJoinWidth;
        setJoin(join == m_compactJoinWidth && join != 0);
        m_join->setHidden(join == 0);
    }
    const int text = std::max(0, width - 18 - join - (join > 0 ? 12 : 6));
    const double s = Theme::textScale();
    using MonthLayout::rnd;
    m_time->setGeometry(16, rnd(5 * s), text, rnd(14 * s));
    m_title->setGeometry(16, rnd(20 * s), text, rnd(16 * s));
    m_place->setGeometry(16, rnd(36 * s), text, rnd(13 * s));
    const int buttonHeight = std::min(m_join->sizeHint().height(), height - 8);
    m_join->setGeometry(width - 8 - join, MonthLayout::rnd((height - buttonHeight) / 2.0), join,
                        buttonHeight);
}

void EventRowView::paintEvent(QPaintEvent* event) {
    DayRowView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_barColor);
    painter.drawRoundedRect(QRectF(6, 6, 3, std::max(0, height() - 12)), 1.5, 1.5);
}

} // namespace brindlet
