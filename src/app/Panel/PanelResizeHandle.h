#pragma once

#include <QWidget>

namespace brindlet {

// The strip along the panel's bottom edge that changes the panel's height; a double click resets
// it. Object name "panel.resizeHandle".
class PanelResizeHandle : public QWidget {
    Q_OBJECT

public:
    explicit PanelResizeHandle(QWidget* parent = nullptr);

    bool isDragging() const { return m_dragging; }
    bool showsGrip() const { return m_showsGrip; }

signals:
    // The height asked for: the distance from the window's top edge down to the pointer.
    void resizeRequested(double height, bool isFinal);
    void resetRequested();
    void draggingChanged(bool dragging);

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
