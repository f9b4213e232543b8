/*
 * Draws a row of equal segments with labels and lets the user pick one by mouse or arrow keys.
 * Painting and hit testing both take their geometry from segmentRect, so a click picks the segment
 * drawn there. Input goes through choose, which emits chosen, while setSelected changes the
 * selection without a signal.
 */
#include "app/Calendar/SegmentedSwitch.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace brindlet {

SegmentedSwitch::SegmentedSwitch(const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_labels(labels) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(Theme::font(13));
}

void SegmentedSwitch::setSelected(int index) {
    // With no labels the upper bound would be -1, below the lower one, which std::clamp does not
    // allow, so it is held at 0.
    m_selected = std::clamp(index, 0, std::max<int>(0, int(m_labels.size()) - 1));
    update();
}

void SegmentedSwitch::setLabels(const QStringList& labels) {
    m_labels = labels;
    update();
}

QRect SegmentedSwitch::segmentRect(int index) const {
    const int count = std::max<int>(1, int(m_labels.size()));
    // Taking both edges from the full width leaves no gap: 100 pixels over 3 labels give widths of
    // 33, 33 and 34.
    const int left = width() * index / count;
    return QRect(left, 0, width() * (index + 1) / count - left, height());
}

QSize SegmentedSwitch::sizeHint() const {
    int widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, fontMetrics().horizontalAdvance(label));
    // Segments share one width, so the widest label sets it for all.
    return {int((widest + 24) * std::max<qsizetype>(1, m_labels.size())), fontMetrics().height() + 12};
}

void SegmentedSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(ThemePalette::divider(), this));
    painter.drawRoundedRect(frame, 7, 7);
    const QRectF chosen = QRectF(segmentRect(m_selected)).adjusted(2, 2, -2, -2);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(chosen, 5, 5);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(chosen, 5, 5);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (int index = 0; index < m_labels.size(); ++index)
        painter.drawText(segmentRect(index), Qt::AlignCenter, m_labels[index]);
}

void SegmentedSwitch::mousePressEvent(QMouseEvent* event) {
    for (int index = 0; index < m_labels.size(); ++index)
        if (segmentRect(index).contains(event->position().toPoint()))
            choose(index);
}

void SegmentedSwitch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left)
        choose(std::max(m_selected - 1, 0));
    else if (event->key() == Qt::Key_Right)
        choose(std::min<int>(m_selected + 1, int(m_labels.size()) - 1));
    else
        QWidget::keyPressEvent(event);
}

void SegmentedSwitch::choose(int index) {
    // The index is stored before the signal, so directly connected slots run with the new
    // selection in place.
    setSelected(index);
    emit chosen(index);
}

} // namespace brindlet
