#pragma once

#include "app/Kit/PressDrag.h"

#include <QAbstractButton>

namespace brindlet {

class FillView;
class SymbolImageView;

// The square icon button of the sidebar: a symbol tinted by state over a rounded highlight, and
// a small dot while its tool waits for room. A toggle's checked state follows isOn alone: a click
// asks the sidebar, which sets isOn when the tool really changed. Main thread only.
class SidebarButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 34;

    SidebarButton(const QString& symbol, const QString& label, bool isToggle, QWidget* parent = nullptr);
    ~SidebarButton() override;

    // Plain flags: whoever sets isOn, isWaiting or isDropTarget calls refresh() afterwards.
    bool isOn = false;
    bool isWaiting = false;
    bool isDropTarget = false;
    bool isHovered() const { return m_hovered; }
    bool isToggle() const { return m_isToggle; }

    // Brings the state, highlight, tint and dot in line with the flags.
    void refresh();

    void setDragHandler(SidebarDragHandler handler) { m_press.handler = std::move(handler); }
    bool hasDragHandler() const { return bool(m_press.handler); }

    FillView* highlight() const { return m_highlight; }
    SymbolImageView* symbolView() const { return m_symbolView; }
    FillView* dot() const { return m_dot; }

protected:
    // Lays out the highlight, the symbol and the dot; subclasses may place the symbol otherwise.
    virtual void layoutParts();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override {}

private:
    const bool m_isToggle;
    bool m_hovered = false;
    FillView* m_highlight;
    SymbolImageView* m_symbolView;
    FillView* m_dot;
    PressDrag m_press;
};

} // namespace brindlet
