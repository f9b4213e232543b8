/*
 * Paints one icon in either of two ways, chosen by whether the theme reports a valid size for it.
 * The setters only store and ask for a repaint; the tint is resolved to a colour while painting.
 */
#include "app/Kit/SymbolImageView.h"

#include "app/Look/Theme.h"

#include <QPainter>

namespace brindlet {

SymbolImageView::SymbolImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolImageView::setImage(const QIcon& image) {
    m_image = image;
    update();
}

bool SymbolImageView::isSymbol() const {
    return Theme::symbolSize(m_image).isValid();
}

void SymbolImageView::setTint(const std::optional<AdaptiveColor>& tint) {
    if (m_tint == tint)
        return;
    m_tint = tint;
    update();
}

void SymbolImageView::makeAnew() {
    // Without a renewed icon from the theme the present image stays.
    if (const std::optional<QIcon> anew = Theme::symbolAnew(m_image))
        setImage(*anew);
}

void SymbolImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = devicePixelRatioF();
    const QSize symbolSize = Theme::symbolSize(m_image);
    if (!symbolSize.isValid()) {
        // A 64 by 32 image in a 20 by 20 view becomes 20 by 10, placed at y = 5.
        const QSize fitted = m_image.actualSize(QSize(1024, 1024)).scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        m_image.paint(&painter, target);
        return;
    }
    // Asked for in device pixels to stay sharp: a width of 16 at ratio 2 asks for 32.
    QPixmap pixmap = m_image.pixmap(QSize(int(symbolSize.width() * ratio), int(symbolSize.height() * ratio)));
    {
        // SourceIn keeps the symbol's alpha and replaces its colour. The block ends this painter
        // before the pixmap is altered and drawn.
        QPainter tinter(&pixmap);
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinter.fillRect(pixmap.rect(),
                        m_tint ? Theme::color(*m_tint, this) : palette().color(QPalette::WindowText));
    }
    pixmap.setDevicePixelRatio(ratio);
    const QPointF origin((width() - symbolSize.width()) / 2.0, (height() - symbolSize.height()) / 2.0);
    painter.drawPixmap(QRectF(origin, QSizeF(symbolSize)), pixmap, QRectF(pixmap.rect()));
}

} // namespace brindlet
