#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <optional>

namespace brindlet {

// The corner of a floating window that resizes it while dragged, keeping its top-left corner in
// place; never below the window's minimum size. Object name "floating.resize".
class ResizeGripView : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 16;

    explicit ResizeGripView(QWidget* parent);

signals:
    // The user's sizing of the window began / ended.
    void sizingStarted();
    void sizingFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow(const QPointF& global);

    struct Drag {
        QPointF start;
        QRect frame; // the window's, in Qt's coordinates
    };
    std::optional<Drag> m_drag;
};

} // namespace brindlet
