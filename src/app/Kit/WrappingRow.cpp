/*
 * Fills lines greedily: place() walks the items in order and breaks the line when the next one
 * would cross the right edge. heightForWidth() runs this walk without moving anything and
 * setGeometry() runs it with placement, so the height reported and the layout made agree.
 * sizeHint() measures everything on a single line. Empty items, such as hidden widgets, take
 * neither room nor gap.
 */
#include "app/Kit/WrappingRow.h"

#include <QWidget>
#include <algorithm>

namespace brindlet {

WrappingRow::WrappingRow(QWidget* parent, int spacing) : QLayout(parent), m_gap(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrappingRow::~WrappingRow() {
    // The layout owns its items; takeAt() returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrappingRow::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int WrappingRow::count() const {
    return int(m_items.size());
}

QLayoutItem* WrappingRow::itemAt(int index) const {
    return m_items.value(index);
}

QLayoutItem* WrappingRow::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WrappingRow::heightForWidth(int width) const {
    return place(QRect(0, 0, width, 0), false);
}

QSize WrappingRow::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrappingRow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_gap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void WrappingRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

// Returns the height the items take at the rect's width.
int WrappingRow::place(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    const bool reversed = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // The minimum wins over the hint, but neither may exceed the row's width.
        size = size.expandedTo(item->minimumSize().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX)));
        // The first test keeps a line's first item from wrapping and leaving an empty line. With
        // width 100, gap 6 and items 40, 40 and 30 wide, the third would start at 92 and end at
        // 122, so it moves down.
        if (x > area.x() && x + size.width() > area.x() + area.width()) {
            x = area.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply) {
            QRect place(QPoint(x, y), size);
            // Mirrors within the area: with x from 0 to 99, an item at 0 to 39 moves to 60 to 99.
            if (reversed)
                place.moveLeft(area.x() + area.right() - place.right());
            item->setGeometry(place);
        }
        x += size.width() + m_gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    // y already includes the top margin through area.y(), so that is subtracted before both
    // margins are added.
    return y + lineHeight - area.y() + margins.top() + margins.bottom();
}

} // namespace brindlet
