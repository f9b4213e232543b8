/*
 * Fills and lays out one event's row, and starts the drag that carries the event elsewhere.
 * configure() turns an event into label texts, colours and hidden states, then calls
 * placeChildren(), which also runs on each resize because the button's form depends on both the
 * call link and the width. The mouse handlers share m_pressPoint: a left press sets it, a far
 * enough move uses it up to start one drag, and a release clears it.
 */
#include "app/Calendar/EventRowView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Calendar/DayListRules.h"
#include "core/Calendar/EventDragPayload.h"
#include "core/Calendar/MonthLayout.h"
#include "core/DateFormatters.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace brindlet {

EventRowView::EventRowView(QWidget* parent)
    : DayRowView(parent), m_time(new QLabel(this)), m_title(new QLabel(this)), m_place(new QLabel(this)),
      m_join(new QPushButton(this)) {
    setObjectName(QStringLiteral("calendar.event"));
    QFont digits = Theme::font(11);
    digits.setStyleHint(QFont::Monospace);
    m_time->setFont(digits);
    TextTint::apply(m_time, ThemePalette::quietText());
    m_title->setFont(Theme::font(12, QFont::Medium));
    m_place->setFont(Theme::font(10.5));
    TextTint::apply(m_place, ThemePalette::quietText());
    for (QLabel* label : {m_time, m_title, m_place})
        truncateOnOneLine(label);
    //: Button: joins an online meeting
    m_join->setText(tr("Join"));
    m_join->setObjectName(QStringLiteral("calendar.event.join"));
    m_join->setFocusPolicy(Qt::NoFocus);
    connect(m_join, &QPushButton::clicked, this, &EventRowView::joinClicked);
    // Measured once per text size: search lists hundreds of rows.
    static double measuredAt = 0;
    static int full = 0;
    static int compact = 0;
    // The statics are shared by all rows. The button still shows its word here, so the full width
    // is taken first; setJoin(true) then switches the form for the compact one.
    if (measuredAt != Theme::textScale()) {
        full = m_join->sizeHint().width();
        setJoin(true);
        compact = m_join->sizeHint().width();
        measuredAt = Theme::textScale();
    }
    m_fullJoinWidth = full;
    m_compactJoinWidth = compact;
    // Every row starts in the full form, whether it measured or copied the widths. This also sets
    // m_joinFormSet, so that later calls for the same form return at once.
    setJoin(false);
}

EventRowView::EventRowView(const CalendarEvent& event, const QColor& color, const QDateTime& day,
                           const QDateTime& now, bool isNext, const CalendarMath& calendar, QWidget* parent)
    : EventRowView(parent) {
    configure(event, color, day, now, isNext, calendar);
}

void EventRowView::configure(const CalendarEvent& event, const QColor& color, const QDateTime& day,
                             const QDateTime& now, bool isNext, const CalendarMath& calendar,
                             DateFormatters::FormatterPointer timeFormat) {
    m_event = event;
    m_day = day;
    // An event that ends exactly now already counts as past; all-day events are not faded by time.
    const bool past = !event.isAllDay && event.end <= now;
    m_barColor = color;
    if (past || event.isDeclined)
        m_barColor.setAlphaF(0.35f);
    if (!timeFormat)
        timeFormat = DateFormatters::shortTime();
    const auto time = [&timeFormat](const QDateTime& moment) { return timeFormat->format(moment); };
    QString line = DayListRules::timeText(event, day, calendar, time);
    if (const auto relative = DayListRules::relativeText(event, now, isNext))
        line += QStringLiteral(" · ") + *relative;
    m_time->setText(line);

    // Rows are filled again with other events, so the strike-out must be taken off as well as put
    // on. The font is set only when it really changes.
    if (m_title->font().strikeOut() != event.isDeclined) {
        QFont titleFont = m_title->font();
        titleFont.setStrikeOut(event.isDeclined);
        m_title->setFont(titleFont);
    }
    //: Calendar: the name of an event without a title
    m_title->setText(event.title.isEmpty() ? tr("New Event") : event.title);
    if (past || event.isDeclined)
        TextTint::apply(m_title, ThemePalette::quietText());
    else
        TextTint::clear(m_title);

    // A call link wins over the location: an event with both shows only the service's name.
    const auto link = event.callLink();
    m_hasCallLink = link.has_value();
    // Read before the place changes, because preferredHeight() depends on it; the parent layout is
    // told below only if it flipped.
    const bool hadPlace = !m_place->isHidden();
    m_place->setText(link ? CallLinks::title(link->service) : event.location.value_or(QString()));
    m_place->setHidden(m_place->text().isEmpty());
    // placeChildren() decides about the button only when there is a link, so a row without one
    // must hide it here.
    m_join->setHidden(!link);

    setAccessibleName(m_title->text() + QStringLiteral(", ") + m_time->text());
    if (hadPlace != !m_place->isHidden())
        updateGeometry();
    // New texts cause no resize event, so the children have to be placed by hand.
    placeChildren();
    update();
}

// At text scale 1.5 a row is 60 high without a place and 78 with one. isHidden() gives the label's
// own state, so this also works before the row is on screen.
int EventRowView::preferredHeight() const {
    return MonthLayout::rnd((m_place->isHidden() ? 40 : 52) * Theme::textScale());
}

QString EventRowView::selectionID() const {
    return QStringLiteral("event:") + m_event.id();
}

// m_compact starts out false, the same as the full form, so m_joinFormSet is what lets the very
// first setJoin(false) through.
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
    placeChildren();
}

// The 30 is the 18 and 12 taken off the text width below, so the tests ask whether 48 remain for
// the text. With a full button of 52, a row 130 wide leaves exactly 48 and keeps it; at 129 the
// compact form is tried, and if that leaves too little as well, the button goes.
void EventRowView::placeChildren() {
    const int width = this->width();
    const int height = this->height();
    int join = 0;
    if (m_hasCallLink) {
        const int full = std::max(m_fullJoinWidth, 52);
        if (width - 30 - full >= 48)
            join = full;
        else if (width - 30 - m_compactJoinWidth >= 48)
            join = m_compactJoinWidth;
        // The form must be set before sizeHint() is read for the button's height below.
        setJoin(join == m_compactJoinWidth && join != 0);
        m_join->setHidden(join == 0);
    }
    const int text = std::max(0, width - 18 - join - (join > 0 ? 12 : 6));
    const double s = Theme::textScale();
    using MonthLayout::rnd;
    m_time->setGeometry(16, rnd(5 * s), text, rnd(14 * s));
    m_title->setGeometry(16, rnd(20 * s), text, rnd(16 * s));
    m_place->setGeometry(16, rnd(36 * s), text, rnd(13 * s));
    // A button too tall for the row is cut to leave 4 above and below.
    const int buttonHeight = std::min(m_join->sizeHint().height(), height - 8);
    m_join->setGeometry(width - 8 - join, MonthLayout::rnd((height - buttonHeight) / 2.0), join,
                        buttonHeight);
}

// The caller owns the result; in a drag it passes to the QDrag. Without dragDetails the plain text
// is the title as shown, including the name given to untitled events.
QMimeData* EventRowView::mimeData() const {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(EventDragPayload::eventType), m_event.id().toUtf8());
    data->setData(QString::fromLatin1(EventDragPayload::dayType), EventDragPayload::dayText(m_day).toUtf8());
    data->setText(dragDetails ? dragDetails() : m_title->text());
    return data;
}

// Clearing first means that pressing another button during a left press gives up the pending drag.
void EventRowView::mousePressEvent(QMouseEvent* event) {
    m_pressPoint.reset();
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->position();
    DayRowView::mousePressEvent(event);
}

void EventRowView::mouseMoveEvent(QMouseEvent* event) {
    if (!canDrag || !m_pressPoint || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - *m_pressPoint;
    if (!EventDragPayload::movedFarEnough(moved.x(), moved.y()))
        return;
    // The point is copied and cleared before exec(), which runs its own event loop until the drop
    // and may swallow the release. A leftover point could start a second drag.
    const QPoint hotSpot = m_pressPoint->toPoint();
    m_pressPoint.reset();
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData());
    drag->setPixmap(grab());
    // The picture is the row itself, so using the press point as hot spot keeps it under the
    // pointer where it was gripped.
    drag->setHotSpot(hotSpot);
    // Ctrl turns the move into a copy, as in file managers.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void EventRowView::mouseReleaseEvent(QMouseEvent* event) {
    m_pressPoint.reset();
    DayRowView::mouseReleaseEvent(event);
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
