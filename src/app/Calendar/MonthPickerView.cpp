/*
 * Shows the months of one year in a popup and reports the one picked. m_months holds a moment in
 * each month of the year that m_year starts, and m_chosen is an index into it; keys, arrows and
 * wheel change these and repaint. Turning the year refills the list through showYear, so the index
 * is clamped again afterwards. A pick or Escape only emits a signal; hiding the picker is then
 * left to its owner.
 */
#include "app/Calendar/MonthPickerView.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Calendar/MonthLayout.h"
#include "core/Calendar/MonthPickerSteps.h"
#include "core/DateFormatters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>

namespace brindlet {

namespace {

QDateTime startOfYear(const QDateTime& moment, const CalendarMath& calendar) {
    const QDate day = calendar.day(moment);
    return calendar.startOfDay(QDate(day.year(), 1, 1));
}

} // namespace

MonthPickerView::MonthPickerView(const QDateTime& month, const CalendarMath& calendar, QWidget* parent)
    : QWidget(parent, Qt::Popup), m_calendar(calendar), m_shownMonth(calendar.startOfMonth(month)),
      m_year(startOfYear(month, calendar)), m_yearLabel(new QLabel(this)), m_previous(new QToolButton(this)),
      m_next(new QToolButton(this)) {
    setObjectName(QStringLiteral("calendar.monthPicker"));
    //: Calendar: accessibility name of the months to pick from
    setAccessibleName(tr("Months"));
    setFocusPolicy(Qt::StrongFocus);
    QFont font = QApplication::font();
    font.setPointSizeF(fontPoints(13));
    font.setWeight(QFont::DemiBold);
    m_yearLabel->setFont(font);
    m_yearLabel->setAlignment(Qt::AlignCenter);
    m_yearLabel->setObjectName(QStringLiteral("calendar.monthPicker.year"));
    m_previous->setObjectName(QStringLiteral("calendar.monthPicker.previous"));
    m_next->setObjectName(QStringLiteral("calendar.monthPicker.next"));
    //: Calendar: button in the months to pick, shows the year before / after
    m_previous->setIcon(
        Theme::symbol(QStringLiteral("chevron.left"), 11, QFont::Normal, tr("Previous year")));
    m_next->setIcon(Theme::symbol(QStringLiteral("chevron.right"), 11, QFont::Normal, tr("Next year")));
    m_previous->setAccessibleName(tr("Previous year"));
    m_next->setAccessibleName(tr("Next year"));
    for (QToolButton* button : {m_previous, m_next}) {
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_previous, &QToolButton::clicked, this, [this] { moveYears(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { moveYears(1); });
    showYear();
    // Needs the list showYear has just filled. Both sides are brought to the start of their month,
    // so they compare equal whatever day the caller passed in; without a match the first month
    // stays chosen.
    for (qsizetype index = 0; index < m_months.size(); ++index)
        if (m_calendar.startOfMonth(m_months[index]) == m_shownMonth)
            m_chosen = int(index);
    resize(preferredSize());
}

QSize MonthPickerView::preferredSize() const {
    const auto size = MonthPickerSteps::preferredSize(12, Theme::textScale());
    return QSize(size.width, size.height);
}

QString MonthPickerView::yearTitle() const {
    return m_yearLabel->text();
}

void MonthPickerView::showYear() {
    m_months.clear();
    const int year = m_calendar.day(m_year).year();
    QDateTime month = m_year;
    // Starts at January and stops when the next month falls in another year, normally after 12
    // entries. The limit of 20 and the validity check end the loop even if the dates stop
    // advancing.
    while (month.isValid() && m_calendar.day(month).year() == year && m_months.size() < 20) {
        m_months.append(month);
        month = m_calendar.addMonths(month, 1);
    }
    m_yearLabel->setText(DateFormatters::fromTemplate(QStringLiteral("y"))->format(m_year));
    update();
}

// An index outside the list is ignored, so Return is harmless even when the list is empty and
// m_chosen is -1.
void MonthPickerView::pick(int index) {
    if (index >= 0 && index < m_months.size())
        emit picked(m_months[index]);
}

void MonthPickerView::moveYears(int by) {
    const QDateTime moved = m_calendar.addYears(m_year, by);
    // A year the calendar cannot reach leaves the shown year and the chosen month as they were.
    if (!moved.isValid())
        return;
    m_year = startOfYear(moved, m_calendar);
    showYear();
    m_chosen = std::min(m_chosen, int(m_months.size()) - 1);
    update();
}

// The steps helper splits the move into whole years and a new index. The year is turned first,
// because the index is then clamped to the new year's list.
void MonthPickerView::moveMonths(int by) {
    const auto move = MonthPickerSteps::moveMonths(m_chosen, by, int(m_months.size()));
    if (move.years != 0)
        moveYears(move.years);
    m_chosen = std::min(move.chosen, int(m_months.size()) - 1);
    update();
}

void MonthPickerView::keyPressEvent(QKeyEvent* event) {
    // Handled before the modifiers are looked at, so Escape closes the picker even with Shift or
    // Ctrl held.
    if (event->key() == Qt::Key_Escape) {
        emit closed();
        return;
    }
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        moveMonths(-1);
        break;
    case Qt::Key_Right:
        moveMonths(1);
        break;
    // Three months make one row of the grid, so Up and Down keep the column.
    case Qt::Key_Up:
        moveMonths(-3);
        break;
    case Qt::Key_Down:
        moveMonths(3);
        break;
    case Qt::Key_PageUp:
        moveYears(-1);
        break;
    case Qt::Key_PageDown:
        moveYears(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pick(m_chosen);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MonthPickerView::wheelEvent(QWheelEvent* event) {
    using Phase = SidewaysSwipe::Phase;
    Phase phase = Phase::none;
    if (event->phase() == Qt::ScrollBegin)
        phase = Phase::began;
    else if (event->phase() == Qt::ScrollUpdate)
        phase = Phase::changed;
    else if (event->phase() == Qt::ScrollEnd)
        phase = Phase::ended;
    // Wheels report eighths of a degree: a notch of 120 becomes 15. Touchpad pixels are used as
    // they come.
    const QPointF delta =
        event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8.0 : QPointF(event->pixelDelta());
    // Momentum has no phase of its own here: it arrives as Phase::none with the flag set. The
    // timestamp goes from milliseconds to seconds.
    const auto result = m_swipe.handle(delta.x(), delta.y(), phase, event->phase() == Qt::ScrollMomentum,
                                       double(event->timestamp()) / 1000.0);
    if (result.kind == SidewaysSwipe::Result::Kind::step)
        moveYears(result.step);
    else if (result.kind == SidewaysSwipe::Result::Kind::ignored)
        event->ignore();
}

// Painting and clicks both use this rectangle, so they cannot drift apart. At text scale 1 and a
// width of 200 a cell is 60 by 30, and index 4 (column 1, row 1) lies at x 70, y 74: 28 for the
// title, 10 and 6 of space, 30 for the row above.
QRectF MonthPickerView::cell(int index) const {
    using MonthLayout::rnd;
    const double s = Theme::textScale();
    const double width = (this->width() - 20) / 3.0;
    const int height = rnd(30 * s);
    return QRectF(10 + (index % 3) * width, rnd(28 * s) + 10 + 6 + (index / 3) * height, width, height);
}

void MonthPickerView::resizeEvent(QResizeEvent*) {
    using MonthLayout::rnd;
    const double s = Theme::textScale();
    const int title = rnd(28 * s);
    const int y = rnd((title - 22) / 2.0) + 10;
    m_previous->setGeometry(10, y, 22, 22);
    m_next->setGeometry(width() - 10 - 22, y, 22, 22);
    const int line = rnd(17 * s);
    // QRect::right() is the last column inside, hence the + 1. At a width of 200 the arrows end at
    // 32 and begin at 168, so the label runs from 36 to 164 with 4 pixels free on each side.
    m_yearLabel->setGeometry(m_previous->geometry().right() + 1 + 4, rnd((title - line) / 2.0) + 10,
                             std::max(0, m_next->x() - (m_previous->geometry().right() + 1) - 8), line);
}

void MonthPickerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Read at each paint, so the red month follows the clock while the picker stays open.
    const QDateTime current = m_calendar.startOfMonth(QDateTime::currentDateTimeUtc());
    for (int index = 0; index < m_months.size(); ++index) {
        const QRectF shape = cell(index).adjusted(3, 3, -3, -3);
        const bool chosen = index == m_chosen;
        // Chosen and current are separate marks: the wash shows the chosen month, red text the
        // current one, and a month can carry both.
        const bool isCurrent = m_calendar.startOfMonth(m_months[index]) == current;
        if (chosen) {
            QPainterPath path;
            path.addRoundedRect(shape, 6, 6);
            painter.fillPath(path, Theme::chosenPastel(Theme::chosenWash(), this));
        }
        QFont font = QApplication::font();
        font.setPointSizeF(fontPoints(12));
        font.setWeight(chosen || isCurrent ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(isCurrent ? QColor(255, 59, 48) : palette().color(QPalette::WindowText));
        painter.drawText(shape, Qt::AlignCenter,
                         DateFormatters::fromTemplate(QStringLiteral("LLL"))->format(m_months[index]));
    }
}

void MonthPickerView::mousePressEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        // A click outside the popup closes it, as every popup does.
        QWidget::mousePressEvent(event);
        return;
    }
    for (int index = 0; index < m_months.size(); ++index)
        if (cell(index).contains(event->position()))
            pick(index);
}

void MonthPickerView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Covers every way of being hidden, a click outside included. After Escape the signal can
    // therefore come twice, and the receiver must bear that.
    emit closed();
}

} // namespace brindlet
