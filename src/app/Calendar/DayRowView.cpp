/*
 * Gives the rows of a day list their common look and input handling. Mouse and keyboard events
 * only turn into the pressed and activated signals; the row does not select itself, but waits for
 * its owner to call setSelected. Hover is tracked here, and paintEvent combines it with selection
 * and focus. Subclasses supply the height and the ID.
 */
#include "app/Calendar/DayRowView.h"

#include "app/Look/Theme.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace brindlet {

DayRowView::DayRowView(QWidget* parent) : QWidget(parent) {
    // Tab reaches the rows, a click does not move the focus onto them.
    setFocusPolicy(Qt::TabFocus);
}

void DayRowView::setSelected(bool selected) {
    m_selected = selected;
    update();
}

void DayRowView::paintEvent(QPaintEvent*) {
    if (!m_selected && !m_hovered && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    // Selection wins over hover, so a selected row does not change under the pointer. The focus
    // outline is drawn on top of either.
    if (m_selected) {
        painter.fillPath(shape, Theme::chosenPastel(Theme::chosenWash(), this));
    } else if (m_hovered) {
        const bool dark = Theme::appearance(this).dark;
        painter.fillPath(shape, dark ? QColor(255, 255, 255, 15) : QColor(0, 0, 0, 11));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(shape);
    }
}

void DayRowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

// A double click gives pressed for its first press and then activated. The base handler, which
// would call mousePressEvent and report pressed again, is not called.
void DayRowView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit activated();
}

void DayRowView::keyPressEvent(QKeyEvent* event) {
    // Only these four modifiers count. Enter on the number pad carries a keypad modifier of its
    // own and would fail the comparison below without the mask.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool press =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && held == Qt::NoModifier) {
        emit activated();
        return;
    }
    // Other keys, and Return with a modifier held, go on to the parent.
    QWidget::keyPressEvent(event);
}

void DayRowView::contextMenuEvent(QContextMenuEvent* event) {
    if (!menuProvider)
        return;
    // The menu is owned here and lives until exec returns; a null one means nothing to show.
    if (const auto menu = menuProvider())
        menu->exec(event->globalPos());
}

void DayRowView::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void DayRowView::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace brindlet
