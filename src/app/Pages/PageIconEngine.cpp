/*
 * Turns a drawing function into a QIcon: paint() runs the function in the given rectangle, and the
 * pixmap methods run paint() on a transparent pixmap, so nothing is scaled up from a stored
 * picture.
 */
#include "app/Pages/PageIconEngine.h"

#include <QPainter>
#include <QPixmap>

namespace brindlet {

void PageIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    Q_UNUSED(mode);
    Q_UNUSED(state);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter(*painter, QRectF(rect));
    painter->restore();
}

QPixmap PageIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap PageIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
    // A size of 20 × 20 at scale 2 gives 40 × 40 pixels, while the painter's scale lets paint() go
    // on working in 20 × 20.
    QPixmap pixmap(size * scale);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and returned.
        QPainter painter(&pixmap);
        painter.scale(scale, scale);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    }
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QSize PageIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    Q_UNUSED(mode);
    Q_UNUSED(state);
    return size;
}

QIcon PageIconEngine::icon(Painter painter) {
    return QIcon(new PageIconEngine(std::move(painter)));
}

} // namespace brindlet
