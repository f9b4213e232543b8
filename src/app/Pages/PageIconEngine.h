#pragma once

#include <QIconEngine>
#include <functional>

namespace brindlet {

// An icon drawn by a function at whatever size it is asked for, so site and letter icons stay
// sharp at any scale.
class PageIconEngine : public QIconEngine {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    explicit PageIconEngine(Painter painter) : m_painter(std::move(painter)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override { return new PageIconEngine(m_painter); }
    QString key() const override { return QStringLiteral("brindlet-page"); }

    static QIcon icon(Painter painter);

private:
    Painter m_painter;
};

} // namespace brindlet
