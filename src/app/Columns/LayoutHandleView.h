#pragma once

#include "app/Columns/EvenOut.h"
#include "core/Columns/LayoutHandle.h"

#include <QWidget>
#include <optional>

namespace brindlet {

// The draggable gap between two cards of a split. Drags resize the two sides; a double click
// evens them out (with Shift, the whole split); a triple click evens out every split. Every
// change goes out as a signal, which the container passes on to the columns controller.
// Positions are measured in the parent's coordinates (the container's). Object name
// "layout.handle".
class LayoutHandleView : public QWidget {
    Q_OBJECT

public:
    explicit LayoutHandleView(QWidget* parent = nullptr);

    std::optional<LayoutHandle> handle;
    bool showsLine = false;

    bool showsGrip() const { return m_showsGrip; }
    bool isDragging() const { return m_dragging; }
    // Called by the container when it hands over a new handle.
    void updateCursor();

signals:
    // The handle dragged to a position (final at the mouse-up).
    void moved(const LayoutHandle& handle, double position, bool final);
    void evenOutRequested(const LayoutHandle& handle, EvenOut scope);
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
    void clicked(int count, Qt::KeyboardModifiers modifiers);
    void setShowsGrip(bool on);
    double position(const QPointF& globalPoint) const;

    bool m_showsGrip = false;
    bool m_dragging = false;
    int m_clicks = 0;
    quint64 m_lastPress = 0;
};

} // namespace brindlet
