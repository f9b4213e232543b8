#pragma once

#include <QWidget>
#include <functional>

namespace brindlet {

// The strip along the panel's bottom edge that changes the panel's height; a double click resets
// it. Object name "panel.resizeHandle".
class PanelResizeHandle : public QWidget {
    Q_OBJECT

public:
    explicit PanelResizeHandle(QWidget* parent = nullptr);

    // The height asked for: the distance from the window's top edge down to the pointer.
    std::function<void(double height, bool isFinal)> onResize;
    std::function<void()> onReset;
    std::function<void(bool)> onDragging;

    bool isDragging() const { return m_dragging; }
    bool showsGrip() const { return m_showsGrip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double heightAt(const QPointF& globalPoint) const;
    void setShowsGrip(bool on);

    bool m_dragging = false;
    bool m_showsGrip = false;
};

} // namespace brindlet
