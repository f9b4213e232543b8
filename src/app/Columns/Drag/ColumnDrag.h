#pragma once

#include "app/Columns/Drag/ColumnDragServices.h"
#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutPlacement.h"
#include "core/Timers/TimerHandle.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class ColumnCardView;
class ColumnsContainerView;
class FloatingColumnWindow;
class LiftedCard;

// One drag of a column by its header, from the panel or from its floating window: lifts a
// picture of the card, previews where it would land, opens the panel from the menu bar, lets the
// panel step aside, and at the drop places, floats or leaves the column. Fed by the column
// dragger's event filter; a repeating timer keeps the band and step-aside rules running while
// the pointer rests. Over once dropped or cancelled; the drag hold is given back on every way out.
class ColumnDrag {
public:
    static constexpr double startDistance = 4;   // points the pointer must go beyond
    static constexpr double restInterval = 0.05; // seconds between steps while the pointer rests
    static constexpr double stepAsideAfter = 0.5;

    ColumnDrag(const ColumnDragServices& services, ColumnID id, ColumnCardView* card, const QPointF& start,
               FloatingColumnWindow* window);
    ~ColumnDrag();
    ColumnDrag(const ColumnDrag&) = delete;
    ColumnDrag& operator=(const ColumnDrag&) = delete;

    // Points in Qt's global coordinates.
    void move(const QPointF& point, Qt::KeyboardModifiers modifiers);
    void release(const QPointF& point, Qt::KeyboardModifiers modifiers);
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    void rest();
    void cancel();

    bool isOver() const { return m_over; }
    // Told once the drag is over by a step of its own timer.
    std::function<void()> onOver;
    bool hasStarted() const { return m_started; }
    LiftedCard* liftedCard() const { return m_lifted.get(); }

private:
    void step(bool newPoint, bool released);
    void lift();
    bool bandStep(bool newPoint);
    void panelStep(bool released);
    void floatingStep(bool released);
    void outsideTime(bool inBand, bool onContainer);
    void drop();
    void finish();
    ColumnsContainerView* container() const;

    const ColumnDragServices& m_services;
    const ColumnID m_id;
    QPointer<ColumnCardView> m_card;
    FloatingColumnWindow* m_window;
    QPointer<QWidget> m_pressedWindow; // the window that has the implicit grab
    QPointer<QWidget> m_windowWidget;  // the floating window, to know it still exists
    const QPointF m_start;
    QRectF m_windowFrame; // screen frame of the floating window at the press
    QPointF m_point;
    Qt::KeyboardModifiers m_modifiers;
    bool m_started = false;
    bool m_over = false;
    std::optional<LayoutPlacement> m_last;
    bool m_overOwnCard = false;
    bool m_inBand = false;
    std::optional<double> m_outsideSince;
    std::unique_ptr<LiftedCard> m_lifted;
    TimerHandle m_timer;
};

} // namespace brindlet
