#pragma once

#include "platform/Headless/StayingWindow.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>

namespace brindlet {

class ColumnCardView;

// The picture of a card that follows the pointer while a panel column is dragged: a frameless
// window that lets every input through and stays above the panel. Qt's global coordinates.
class LiftedCard : public StayingWindow {
    Q_OBJECT

public:
    // Shown at once with `frame`, the card's screen frame, grabbed at `grabbedAt`.
    LiftedCard(ColumnCardView& card, const QRect& frame, const QPoint& grabbedAt);

    // The window's origin minus the point where the card was grabbed.
    QPoint offset() const { return m_offset; }
    // Puts the window's origin at the pointer plus the offset.
    void follow(const QPoint& pointer);
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QPoint m_offset;
};

} // namespace brindlet
