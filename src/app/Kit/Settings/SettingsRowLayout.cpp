/*
 * Places a label and a control either side by side or stacked, depending on the width. The choice
 * is made in besideAt(), and both heightForWidth() and setGeometry() ask it, with sizes from
 * controlSize() and labelHeight(), so the height promised for a width matches the placement made
 * at that width. An item that reports itself empty, such as a hidden widget, takes no room and
 * leaves no gap beside the other. Nothing is cached here; a replaced item only has to invalidate
 * the layout.
 */
#include "app/Kit/Settings/SettingsRowLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace brindlet {

SettingsRowLayout::SettingsRowLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its two items, not the widgets in them: deleting a QWidgetItem leaves its widget
// to the widget's parent.
SettingsRowLayout::~SettingsRowLayout() {
    delete m_label;
    delete m_control;
}

void SettingsRowLayout::setLabel(QWidget* label) {
    addChildWidget(label);
    // Only the old wrapper item is deleted; a label replaced this way stays a child of its parent
    // widget.
    delete std::exchange(m_label, new QWidgetItem(label));
    invalidate();
}

void SettingsRowLayout::setControl(QWidget* control) {
    addChildWidget(control);
    delete std::exchange(m_control, new QWidgetItem(control));
    invalidate();
}

void SettingsRowLayout::addItem(QLayoutItem* item) {
    // Only through setLabel() and setControl(): a third item has no place.
    if (!m_label)
        m_label = item;
    else if (!m_control)
        m_control = item;
    else
        delete item;
}

int SettingsRowLayout::count() const {
    return (m_label ? 1 : 0) + (m_control ? 1 : 0);
}

// Without a label the control moves up to index 0, so the indexes stay contiguous from 0 to
// count() - 1, as Qt expects when it walks a layout.
QLayoutItem* SettingsRowLayout::itemAt(int index) const {
    if (index == 0)
        return m_label ? m_label : m_control;
    if (index == 1 && m_label)
        return m_control;
    return nullptr;
}

// Clears the slot and hands the item to the caller, who then owns it; an index out of range gives
// null.
QLayoutItem* SettingsRowLayout::takeAt(int index) {
    QLayoutItem* item = itemAt(index);
    if (item == m_label)
        m_label = nullptr;
    else if (item == m_control)
        m_control = nullptr;
    return item;
}

// The control's wished size, cut to the width on offer. A control whose height depends on its
// width is measured again at the cut width, so wrapped text gets its lines.
QSize SettingsRowLayout::controlSize(int width) const {
    if (!m_control || m_control->isEmpty())
        return {};
    QSize size = m_control->sizeHint().expandedTo(m_control->minimumSize());
    size.setWidth(std::min(size.width(), width));
    if (m_control->hasHeightForWidth())
        size.setHeight(std::max(size.height(), m_control->heightForWidth(size.width())));
    return size;
}

int SettingsRowLayout::labelHeight(int width) const {
    if (!m_label || m_label->isEmpty())
        return 0;
    // Beside a wide control the width left may be zero or negative, so the label is asked for at
    // least 1 px.
    if (m_label->hasHeightForWidth())
        return m_label->heightForWidth(std::max(width, 1));
    return m_label->sizeHint().height();
}

bool SettingsRowLayout::besideAt(int width) const {
    if (!m_control || m_control->isEmpty() || !m_label || m_label->isEmpty())
        return true;
    // Measures the label's minimum against the control's full wish, so the label is squeezed
    // before the row stacks. With a label minimum of 100 and a control of 80, 100 + 22 + 80 = 202:
    // beside at 202, stacked at 201.
    const int control = m_control->sizeHint().expandedTo(m_control->minimumSize()).width();
    return m_label->minimumSize().width() + gap + control <= width;
}

int SettingsRowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const QSize control = controlSize(inner);
    int height = 0;
    // Side by side the taller of the two counts; stacked, a label of 40 over a control of 26 needs
    // 40 + 6 + 26 = 72, plus the margins.
    if (besideAt(inner))
        height =
            std::max(labelHeight(inner - (control.isEmpty() ? 0 : control.width() + gap)), control.height());
    else
        height = labelHeight(inner) + lineGap + control.height();
    return height + margins.top() + margins.bottom();
}

QSize SettingsRowLayout::minimumSize() const {
    QSize size;
    if (m_label && !m_label->isEmpty())
        size = m_label->minimumSize();
    if (m_control && !m_control->isEmpty()) {
        // A control that can cut its text (a button) may narrow below its size policy's minimum.
        const QWidget* control = m_control->widget();
        // The wider of the two rather than their sum, because a narrow row can stack them.
        size = size.expandedTo(control ? control->minimumSizeHint().expandedTo(control->minimumSize())
                                       : m_control->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize SettingsRowLayout::sizeHint() const {
    QSize label = m_label && !m_label->isEmpty() ? m_label->sizeHint() : QSize();
    QSize control = m_control && !m_control->isEmpty() ? m_control->sizeHint() : QSize();
    const QMargins margins = contentsMargins();
    // The wish is always the side by side form; stacking is only a fallback for narrow widths.
    return {label.width() + (control.isEmpty() ? 0 : gap + control.width()) + margins.left() +
                margins.right(),
            std::max(label.height(), control.height()) + margins.top() + margins.bottom()};
}

// Works out both places left to right and mirrors them at the end. Side by side, each item is
// centred vertically; max(0, ...) keeps one that is taller than the row at the top edge.
void SettingsRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QSize control = controlSize(area.width());
    QRect labelPlace;
    QRect controlPlace;
    if (besideAt(area.width())) {
        const int labelWidth = area.width() - (control.isEmpty() ? 0 : control.width() + gap);
        const int height = labelHeight(labelWidth);
        labelPlace =
            QRect(area.left(), area.top() + std::max(0, (area.height() - height) / 2), labelWidth, height);
        // QRect::right() is left + width - 1, hence the + 1 to make the control end flush with the
        // area.
        controlPlace = QRect(area.right() + 1 - control.width(),
                             area.top() + std::max(0, (area.height() - control.height()) / 2),
                             control.width(), control.height());
    } else {
        const int height = labelHeight(area.width());
        labelPlace = QRect(area.left(), area.top(), area.width(), height);
        controlPlace = QRect(area.left(), area.top() + height + lineGap, control.width(), control.height());
    }
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    // visualRect() mirrors within the area for right-to-left languages, which puts the control at
    // the left.
    if (m_label)
        m_label->setGeometry(QStyle::visualRect(direction, area, labelPlace));
    if (m_control)
        m_control->setGeometry(QStyle::visualRect(direction, area, controlPlace));
}

} // namespace brindlet
