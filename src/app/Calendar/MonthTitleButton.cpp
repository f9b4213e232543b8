/*
 * Lays out a title and a chevron from the left and takes clicks only on the rounded area around
 * them. resizeEvent works out the label, chevron and hover rectangles; painting and mouse handling
 * just read them. It must therefore run again whenever the text changes.
 */
#include "app/Calendar/MonthTitleButton.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Calendar/MonthLayout.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace brindlet {

MonthTitleButton::MonthTitleButton(QWidget* parent) : QWidget(parent), m_label(new QLabel(this)) {
    setObjectName(QStringLiteral("calendar.monthButton"));
    m_label->setObjectName(QStringLiteral("calendar.monthTitle"));
    QFont font = QApplication::font();
    font.setPointSizeF(fontPoints(13));
    font.setWeight(QFont::DemiBold);
    m_label->setFont(font);
    // Presses on the text must reach this widget, which decides whether they count.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    //: Calendar: tooltip of the month's title, a click shows the months to pick
    setToolTip(tr("Go to another month or year"));
}

void MonthTitleButton::setTitle(const QString& title) {
    m_label->setText(title);
    setAccessibleName(title);
    // A new text changes the label's width without a resize, so the layout is run by hand. The
    // handler does not use its event, so null is fine here.
    resizeEvent(nullptr);
}

QString MonthTitleButton::title() const {
    return m_label->text();
}

void MonthTitleButton::setOpen(bool open) {
    m_open = open;
    update();
}

void MonthTitleButton::resizeEvent(QResizeEvent*) {
    using MonthLayout::rnd;
    const double s = Theme::textScale();
    // The 12 is 4 before the label, 2 before the chevron and 6 after it. At text scale 1, a width
    // of 200 and a label of 80, the chevron spans 86 to 95 and the hover area is 101 wide. A
    // longer title is cut to the room left.
    const int room = std::max(0, width() - 12 - rnd(9 * s));
    const int labelWidth = std::min(room, m_label->sizeHint().width());
    const int line = rnd(17 * s);
    const int y = rnd((height() - line) / 2.0);
    m_label->setGeometry(4, y, labelWidth, line);
    // With no room for any text the chevron goes too, and the null rectangle tells paintEvent to
    // leave it out.
    m_chevron = room < 1 ? QRect() : QRect(4 + labelWidth + 2, y, rnd(9 * s), line);
    const int hoverHeight = std::min(rnd(24 * s), height());
    const int right = m_chevron.isNull() ? m_label->geometry().right() + 1 : m_chevron.right() + 1;
    m_hover = QRect(0, rnd((height() - hoverHeight) / 2.0), std::min(right + 6, width()), hoverHeight);
    update();
}

void MonthTitleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_open || m_hovered) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(m_hover), 6, 6);
        const bool dark = Theme::appearance(this).dark;
        // Open wins over hovered and has the stronger fill.
        painter.fillPath(shape, m_open ? (dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 25))
                                       : (dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 12)));
    }
    if (!m_chevron.isNull()) {
        const QIcon chevron = Theme::symbol(QStringLiteral("chevron.down"), 8, QFont::DemiBold);
        const int side = std::min(m_chevron.width(), m_chevron.height());
        chevron.paint(&painter, QRect(m_chevron.x(), m_chevron.center().y() - side / 2, side, side));
    }
}

void MonthTitleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_hover.contains(event->position().toPoint())) {
        // Passes the press on to the parent, so the empty space beside the title does not act as a
        // button.
        event->ignore();
        return;
    }
    emit clicked();
}

void MonthTitleButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void MonthTitleButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace brindlet
