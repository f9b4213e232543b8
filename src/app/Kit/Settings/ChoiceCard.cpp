/*
 * Paints a clickable card: a picture drawn by a callback inside a rounded frame, with a title
 * below it. A click does not alter the selection here; whoever owns the card calls setSelected,
 * which repaints only on a real change. Hover and selection are plain flags that the next paint
 * reads. The size is fixed once in the constructor, and painting places everything from the same
 * constants that sizeHint uses.
 */
#include "app/Kit/Settings/ChoiceCard.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace brindlet {

namespace {
constexpr QSizeF pictureSize{92, 58};
constexpr double margin = 3;
constexpr double titleGap = 6;
} // namespace

ChoiceCard::ChoiceCard(const QString& title, Picture picture, QWidget* parent)
    : QAbstractButton(parent), m_picture(std::move(picture)) {
    setText(title);
    setToolTip(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // sizeHint measures text(), so the title has to be set before this; a later setText would not
    // resize the card.
    setFixedSize(sizeHint());
}

void ChoiceCard::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ChoiceCard::sizeHint() const {
    const QFontMetrics metrics(settingsFont(11, QFont::DemiBold));
    // Measured in DemiBold, the weight used while selected, so choosing a card neither clips its
    // title nor shifts its neighbours. The least width is 92 + 2 * 3 = 98.
    const int width = std::max(int(pictureSize.width() + 2 * margin), metrics.horizontalAdvance(text()));
    return {width, int(pictureSize.height() + 2 * margin + titleGap) + metrics.height() + 2};
}

void ChoiceCard::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChoiceCard::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ChoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred because a long title widens the card: at width 120 the ring starts at 11 and the
    // picture at 14.
    const QRectF ring((width() - pictureSize.width()) / 2 - margin, 0, pictureSize.width() + 2 * margin,
                      pictureSize.height() + 2 * margin);
    const QRectF picture = ring.adjusted(margin, margin, -margin, -margin);
    // The shadow under the picture.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, m_selected ? 30 : 15));
    painter.drawRoundedRect(picture.translated(0, 1).adjusted(-1, -1, 1, 1), 8, 8);
    QPainterPath clip;
    clip.addRoundedRect(picture, 7, 7);
    // Keeps the clip, and painter state the callback changes, from reaching the border and title.
    painter.save();
    painter.setClipPath(clip);
    if (m_picture)
        m_picture(painter, picture);
    painter.restore();
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(float(borderOpacity()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(picture.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
    if (m_selected || hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), m_selected ? 2.5 : 1.5));
        // Inset by half of the 2.5 pen, so the stroke stays inside the widget, whose top edge the
        // ring touches.
        painter.drawRoundedRect(ring.adjusted(1.25, 1.25, -1.25, -1.25), 9, 9);
    }
    painter.setFont(settingsFont(11, m_selected ? QFont::DemiBold : QFont::Normal));
    painter.setPen(m_selected ? palette().color(QPalette::WindowText)
                              : Theme::color(SettingsLook::detail(), this));
    painter.drawText(QRectF(0, ring.bottom() + titleGap, width(), height() - ring.bottom() - titleGap),
                     Qt::AlignHCenter | Qt::AlignTop, text());
}

} // namespace brindlet
