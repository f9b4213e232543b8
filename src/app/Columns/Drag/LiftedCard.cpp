/*
 * Takes a picture of a card once, at construction, and moves it along with the pointer in a window
 * of its own.
 */
#include "app/Columns/Drag/LiftedCard.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Look/WindowLevels.h"
#include "platform/Headless/WindowChoice.h"

#include <QPainter>

namespace brindlet {

LiftedCard::LiftedCard(ColumnCardView& card, const QRect& frame, const QPoint& grabbedAt) {
    setObjectName(QStringLiteral("column.lifted"));
    WindowLevels::apply(*this, WindowLevel::floating);
    // The level sets the flags afresh; the window still stays where it is put.
    setWindowFlags(WindowChoice::staying(windowFlags()));
    setWindowFlag(Qt::WindowTransparentForInput);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // A snapshot: later changes to the card don't show in it.
    m_picture = card.grab();
    setGeometry(frame);
    // Keeps the grabbed spot under the pointer. A frame at (100, 50) grabbed at (130, 60) gives
    // (-30, -10), so follow((230, 160)) puts the window at (200, 150).
    m_offset = frame.topLeft() - grabbedAt;
    show();
}

void LiftedCard::follow(const QPoint& pointer) {
    move(pointer + m_offset);
}

void LiftedCard::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled to the window, so the frame decides the size shown, not the picture's pixel count.
    painter.drawPixmap(rect(), m_picture);
}

} // namespace brindlet
