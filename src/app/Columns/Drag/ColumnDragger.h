#pragma once

#include "app/Columns/Drag/ColumnDragServices.h"
#include "core/Columns/ColumnID.h"

#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>

namespace brindlet {

class ColumnCardView;
class ColumnDrag;
class DragLabelWindow;
class FloatingColumnWindow;
class LiftedCard;
class SidebarDrag;

// Moves columns by dragging: a column by its header (from the panel or its floating window), a
// tool by its sidebar icon. One drag at a time, driven by events: while it lasts an application
// event filter feeds it the pointer's moves and release and the keys (the pressed widget keeps
// the implicit grab, so the moves come to its window). Escape cancels. Main thread only.
class ColumnDragger : public QObject {
    Q_OBJECT

public:
    using Services = ColumnDragServices;

    explicit ColumnDragger(Services services, QObject* parent = nullptr);
    ~ColumnDragger() override;

    // A press on a card's header, at a point in Qt's global coordinates; `window` is the card's
    // floating window, or null for a card in the panel.
    void drag(const ColumnID& id, ColumnCardView* card, const QPointF& pressGlobal,
              FloatingColumnWindow* window);
    // Starts a tool drag from a sidebar icon that is already pressed; answers at the end through
    // `done` (true: a drag took place; false: released within 5 points).
    void dragFromSidebar(const ColumnID& id, const QPointF& pressGlobal, std::function<void(bool)> done);

    bool isDragging() const;
    const Services& services() const { return m_services; }

    // The steps the event filter feeds; public so tests can drive a drag without real input.
    void pointerMoved(const QPointF& global, Qt::KeyboardModifiers modifiers);
    void pointerReleased(const QPointF& global, Qt::KeyboardModifiers modifiers);
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    void escapePressed();

    // While a drag runs: the lifted picture of a panel column, the label of a sidebar drag.
    LiftedCard* liftedCard() const;
    DragLabelWindow* label() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endRunning();
    void settle();

    Services m_services;
    std::unique_ptr<ColumnDrag> m_column;
    std::unique_ptr<SidebarDrag> m_sidebar;
    std::function<void(bool)> m_done;
    bool m_filtering = false;
};

} // namespace brindlet
