#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QMouseEvent;

namespace brindlet {

// The grip at the side of a floating page made very low: dragging it moves the column as its
// header would, a click opens the header's menu. Object name "floating.grip".
class StripGripView : public QWidget {
    Q_OBJECT

public:
    explicit StripGripView(QWidget* parent = nullptr);
    ~StripGripView() override;

    std::function<std::unique_ptr<QMenu>()> menuMaker;

    // The click without the mouse: the menu beside the grip's top-right corner.
    bool performPress();

    // The six dots' top-left corners, in the grip's coordinates.
    QList<QPointF> dotOrigins() const;

signals:
    // With the press that began a drag.
    void dragStarted(QMouseEvent* press);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<QMouseEvent> m_press;
};

} // namespace brindlet
