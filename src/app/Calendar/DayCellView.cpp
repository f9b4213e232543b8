/*
 * Paints one day of the month grid and reports clicks on it. The owner pushes the whole state in
 * through configure, which stores it, renews the accessible name and asks for a repaint;
 * paintEvent then draws from the stored fields alone. The drop highlight has its own setter and
 * survives a new configure, so whoever sets it must also clear it. Clicks leave as a signal
 * carrying the day, while the context menu is asked of menuProvider.
 */
#include "app/Calendar/DayCellView.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace brindlet {

DayCellView::DayCellView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void DayCellView::configure(const QDateTime& day, bool inMonth, bool isToday, bool isSelected,
                            const QList<QColor>& dots) {
    // Refilling the month with the same values costs no repaint. m_configured lets the first call
    // through even if its arguments equal the field defaults; otherwise the accessible name and
    // paintedText would stay unset.
    if (m_configured && m_day == day && m_inMonth == inMonth && m_today == isToday &&
        m_selected == isSelected && m_dots == dots)
        return;
    m_configured = true;
    m_day = day;
    m_inMonth = inMonth;
    m_today = isToday;
    m_selected = isSelected;
    m_dots = dots;
    // The number this cell paints, for whoever reads what the screen shows.
    setProperty("paintedText", QString::number(day.date().day()));
    const QString date = QLocale().toString(day.date(), QLocale::LongFormat);
    //: Calendar: accessibility name of a day in the month
    if (isToday && !dots.isEmpty())
        setAccessibleName(tr("%1, today, has events").arg(date));
    else if (isToday)
        setAccessibleName(tr("%1, today").arg(date));
    else if (!dots.isEmpty())
        setAccessibleName(tr("%1, has events").arg(date));
    else
        setAccessibleName(date);
    update();
}

void DayCellView::setDropTarget(bool target) {
    if (target == m_dropTarget)
        return;
    m_dropTarget = target;
    update();
}

QRect DayCellView::circle() const {
    // Centred and rounded to whole pixels: a cell 40 wide puts the circle at x 9, one 45 wide at
    // 12 (from 11.5).
    return QRect(int(std::round((width() - 22) * 0.5)), 2, 22, 22);
}

void DayCellView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = circle();
    QColor text =
        m_inMonth ? palette().color(QPalette::WindowText) : Theme::color(ThemePalette::quietText(), this);
    const QColor red(255, 59, 48);
    painter.setPen(Qt::NoPen);
    // Today wins over the selection: its fill stays red with a white number, also outside the
    // month, and being selected only adds the ring further down.
    if (m_today) {
        painter.setBrush(red);
        painter.drawEllipse(square);
        text = Qt::white;
    } else if (m_selected) {
        painter.setBrush(Theme::appearance(this).dark ? QColor(255, 255, 255, 41) : QColor(0, 0, 0, 26));
        painter.drawEllipse(square);
    }
    if (m_dropTarget) {
        // The outline is inset by 1, half of its 2-wide pen, so that it is not clipped at the
        // cell's edge.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        painter.setPen(Qt::NoPen);
    }
    if (m_today && m_selected) {
        QColor ring = red;
        ring.setAlphaF(0.35f);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(-2, -2, 2, 2));
    }
    QFont font = QApplication::font();
    font.setPointSizeF(fontPoints(12));
    font.setWeight(m_today || m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(square, Qt::AlignCenter, QString::number(m_day.date().day()));
    const qsizetype count = m_dots.size();
    if (count == 0)
        return;
    // The row of dots is centred as a whole: three dots take 2 * 2 + 4 * 3 = 16, so in a cell 40
    // wide they start at x 12, 18 and 24. They lie between y 25.5 and 29.5, under the circle that
    // ends at 24.
    double x = std::round((width() - (2 * std::max<qsizetype>(count - 1, 0) + 4 * count)) * 0.5);
    painter.setPen(Qt::NoPen);
    for (QColor dot : m_dots) {
        if (!m_inMonth)
            dot.setAlphaF(0.5f);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(x, 25.5, 4, 4));
        x += 6;
    }
}

void DayCellView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked(m_day, 1);
}

// Qt sends an ordinary press before the double click, so a receiver gets clicked with 1 first and
// then with 2.
void DayCellView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked(m_day, 2);
}

void DayCellView::contextMenuEvent(QContextMenuEvent* event) {
    if (!menuProvider)
        return;
    // The provider hands over ownership; exec blocks until the menu closes, and the menu is
    // deleted after that.
    if (const auto menu = menuProvider(m_day))
        menu->exec(event->globalPos());
}

} // namespace brindlet
