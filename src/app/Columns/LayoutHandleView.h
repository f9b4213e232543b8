#pragma once

#include "core/Columns/LayoutHandle.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace brindlet {

class ColumnsContainerView;

// The draggable gap between two cards of a split. Drags resize the two sides; a double click
// evens them out (with Shift, the whole split); a triple click evens out every split. Every
// change goes through the container's hooks to the columns controller. Object name "layout.handle".
class LayoutHandleView : public QWidget {
    Q_OBJECT

public:
    explicit LayoutHandleView(QWidget* parent = nullptr);

    QPointer<ColumnsContainerView> container;
    std::optional<LayoutHandle> handle;
    bool showsLine = false;

    bool showsGrip() const { return m_showsGrip; }
    bool isDragging() const { return m_dragging; }
    // Called by the container when it hands over a new handle.
    void updateCursor();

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
