/*
 * Runs a column drag as a small state machine fed by pointer events, modifier changes and a
 * repeating timer, which all meet in step(). Nothing visible happens until the pointer has gone
 * far enough; then each step checks the menu bar band and goes on to the panel or the
 * floating-window branch. Those branches keep m_last, the placement being previewed, and drop()
 * acts on it at release. Both drop() and cancel() end in finish(), which gives back what the
 * constructor took.
 */
#include "app/Columns/Drag/ColumnDrag.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/Drag/LiftedCard.h"
#include "core/Timers/Clock.h"

#include <cmath>

namespace brindlet {

ColumnDrag::ColumnDrag(const ColumnDragServices& services, ColumnID id, ColumnCardView* card,
                       const QPointF& start, FloatingColumnWindow* window)
    : m_services(services), m_id(std::move(id)), m_card(card), m_window(window), m_start(start),
      m_point(start) {
    // Being over from the start means no drag hold is taken and no timer runs, so the destructor
    // has nothing to undo.
    if (!card || card->window() == card) {
        m_over = true; // a card outside any window starts nothing
        return;
    }
    m_pressedWindow = card->window();
    if (m_window) {
        m_windowWidget = card->window();
        if (m_services.windowFrame)
            m_windowFrame = m_services.windowFrame(m_window);
    }
    // Taken at the press, before the pointer has moved far enough to start. finish() gives it
    // back, also for a press that turns out to be a mere click.
    if (m_services.dragHold)
        m_services.dragHold(true);
    if (m_window && m_services.userSizing)
        m_services.userSizing(m_window, true);
    if (m_services.clock)
        m_timer = m_services.clock->schedule(restInterval, true, 0, [this] { rest(); });
}

// A drag destroyed midway is cancelled, so the hold is returned and the window or preview goes
// back.
ColumnDrag::~ColumnDrag() {
    if (!m_over)
        cancel();
}

void ColumnDrag::move(const QPointF& point, Qt::KeyboardModifiers modifiers) {
    m_point = point;
    m_modifiers = modifiers;
    step(true, false);
}

void ColumnDrag::release(const QPointF& point, Qt::KeyboardModifiers modifiers) {
    m_point = point;
    m_modifiers = modifiers;
    step(true, true);
}

void ColumnDrag::modifiersChanged(Qt::KeyboardModifiers modifiers) {
    m_modifiers = modifiers;
    step(false, false);
}

void ColumnDrag::rest() {
    // A panel that stepped aside took the pointer grab with its window: nothing delivers the
    // pointer's events any more, so follow the pointer by asking.
    if (m_started && (!m_pressedWindow || !m_pressedWindow->isVisible()) && m_services.pointer &&
        m_services.buttonsDown) {
        const QPointF point = m_services.pointer();
        if (!m_services.buttonsDown())
            release(point, m_modifiers);
        else if (point != m_point)
            move(point, m_modifiers);
        else
            step(false, false);
    } else {
        step(false, false);
    }
    // The callback is used for timer steps alone; after its own call to release() or cancel() a
    // caller can ask isOver().
    if (m_over && onOver)
        onOver();
}

// Puts a floating window back to its frame at the press, or previews the container's unchanged
// tree for a lifted card, and places nothing.
void ColumnDrag::cancel() {
    if (m_over)
        return;
    if (m_window && m_windowWidget && m_services.setWindowFrame)
        m_services.setWindowFrame(m_window, m_windowFrame);
    if (m_lifted)
        if (ColumnsContainerView* view = container())
            view->setPreview(view->tree(), m_id);
    finish();
}

ColumnsContainerView* ColumnDrag::container() const {
    return m_services.container ? m_services.container() : nullptr;
}

void ColumnDrag::step(bool newPoint, bool released) {
    if (m_over)
        return;
    if (!m_started) {
        if (!newPoint)
            return;
        const QPointF moved = m_point - m_start;
        // From a start at 0, 0 a move to 3, 2 is about 3.6 points and does not start the drag; 3,
        // 4 is 5 points and does. A release that comes before the start ends the drag without a
        // drop, however far it lies from the press.
        if (std::hypot(moved.x(), moved.y()) <= startDistance || released) {
            if (released)
                finish();
            return;
        }
        m_started = true;
        lift();
    }
    // Comes first because both branches pass m_inBand to outsideTime().
    m_inBand = bandStep(newPoint);
    if (m_window)
        floatingStep(released);
    else
        panelStep(released);
}

// A floating column moves with its own window and needs no picture. Without a container or a frame
// for the column nothing is lifted either, and drop() then uses floatColumnAt().
void ColumnDrag::lift() {
    ColumnsContainerView* view = container();
    if (m_window || !view || !m_card)
        return;
    const std::optional<QRect> frame = view->screenFrame(m_id);
    if (!frame)
        return;
    m_lifted = std::make_unique<LiftedCard>(*m_card, *frame, m_start.toPoint());
    view->lifted = m_id;
    view->setPreview(view->tree(), m_id);
}

bool ColumnDrag::bandStep(bool newPoint) {
    const QPointF point = m_services.toScreen(m_point);
    const QList<DisplayInfo> displays = m_services.displays ? m_services.displays() : QList<DisplayInfo>();
    std::optional<DisplayInfo> display;
    // A virtual display is taken wherever the point is; otherwise the display containing the point
    // is used.
    for (const DisplayInfo& each : displays)
        if (each.isVirtual) {
            display = each;
            break;
        }
    if (!display)
        for (const DisplayInfo& each : displays)
            if (each.contains(point)) {
                display = each;
                break;
            }
    if (!display)
        return false;
    // Screen coordinates grow upwards, so the band lies at the top end of y. For a display at y 0
    // with height 900 and a menu bar of 24, its lower edge is 876 and the band counts from 874.
    const double bandBottom = display->frame.y() + display->frame.height() - display->menuBarHeight;
    const bool inBand = point.y() >= bandBottom - 2;
    // Requires a fresh point, so a pointer resting in the band does not keep asking for the panel.
    // A panel open on another display is asked for as well.
    if (inBand && newPoint) {
        const bool closed = !m_services.panelClosed || m_services.panelClosed();
        const std::optional<DisplayInfo> shownOn =
            m_services.panelDisplay ? m_services.panelDisplay() : std::optional<DisplayInfo>();
        if ((closed || shownOn != display) && m_services.openPanelForDrop)
            m_services.openPanelForDrop(*display);
    }
    return inBand;
}

void ColumnDrag::panelStep(bool released) {
    if (m_lifted)
        m_lifted->follow(m_point.toPoint());
    ColumnsContainerView* view = container();
    const std::optional<QPointF> local = m_services.containerPoint(m_point);
    if (view && local && !(m_modifiers & Qt::AltModifier)) {
        const std::optional<LayoutPlacement> placement = view->placement(*local, m_id);
        // With neither a placement nor the column's own frame under the pointer, the last preview
        // and m_last stay, so a release in between still drops at the place shown.
        if (placement) {
            view->showPreview(m_id, placement);
            m_last = placement;
            m_overOwnCard = false;
        } else if (view->tree().frames(QRectF(view->rect()), view->sizes()).value(m_id).contains(*local)) {
            view->setPreview(view->tree(), m_id);
            m_last.reset();
            m_overOwnCard = true;
        }
        outsideTime(m_inBand, true);
        if (released) {
            // Released on its own card, the column stays where it is and nothing is stored.
            if (!m_last && m_overOwnCard)
                finish();
            else
                drop();
        }
        return;
    }
    // Off the container, or with Alt held, the preview shows the panel without the column, and
    // clearing m_last makes a release float it.
    m_last.reset();
    m_overOwnCard = false;
    if (view) {
        LayoutTree without = view->tree();
        without.remove(m_id);
        view->setPreview(without, m_id);
    }
    // With Alt held over the panel, the panel stays: it shows where the column would leave.
    outsideTime(m_inBand, local.has_value());
    if (released)
        drop();
}

void ColumnDrag::floatingStep(bool released) {
    if (m_windowWidget && m_services.setWindowFrame) {
        // The offset is measured from the press and applied to the frame saved then, so rounding
        // does not add up over many moves. Both points are converted first because the y axes run
        // in opposite directions: 10 down in Qt is minus 10 on screen.
        const QPointF moved = m_services.toScreen(m_point) - m_services.toScreen(m_start);
        m_services.setWindowFrame(m_window, m_windowFrame.translated(moved));
    }
    ColumnsContainerView* view = container();
    const std::optional<QPointF> local = m_services.containerPoint(m_point);
    std::optional<LayoutPlacement> placement;
    if (view && local && !(m_modifiers & Qt::AltModifier))
        placement = view->placement(*local, m_id);
    if (placement) {
        // Repeated steps over the same target leave the preview alone.
        if (placement != m_last) {
            view->showPreview(m_id, placement);
            m_last = placement;
        }
    } else if (m_last) {
        if (view)
            view->showPreview(m_id, std::nullopt);
        m_last.reset();
    }
    outsideTime(m_inBand, local.has_value());
    if (released)
        drop();
}

// Measures unbroken time away from the panel and the band; touching either starts it afresh. If
// the pointer left at 10.0 seconds, a step at 10.4 does nothing and one at 10.6 asks the panel to
// step aside.
void ColumnDrag::outsideTime(bool inBand, bool onContainer) {
    if (inBand || onContainer || !m_services.clock) {
        m_outsideSince.reset();
        return;
    }
    const double now = m_services.clock->now();
    if (!m_outsideSince)
        m_outsideSince = now;
    if (now - *m_outsideSince > stepAsideAfter && m_services.panelClosed && !m_services.panelClosed() &&
        m_services.stepAside)
        m_services.stepAside();
}

void ColumnDrag::drop() {
    if (m_last) {
        // A swap goes ahead without the size check. Another placement that does not fit is given
        // up, and the refresh brings the regular layout back.
        if (m_last->kind == LayoutPlacement::Kind::swap || m_services.previewFits()) {
            if (m_services.place)
                m_services.place(m_id, *m_last);
        } else if (m_services.refresh) {
            m_services.refresh();
        }
    } else if (!m_window) {
        if (m_lifted && m_services.floatColumn)
            m_services.floatColumn(m_id, m_services.toScreen(QRectF(m_lifted->geometry())));
        else if (!m_lifted && m_services.floatColumnAt)
            m_services.floatColumnAt(m_id, m_services.toScreen(m_point),
                                     m_card ? QSizeF(m_card->size()) : QSizeF());
    } else if (m_services.floatingFrame && m_services.save) {
        if (const std::optional<QRectF> frame = m_services.floatingFrame(m_id))
            m_services.save(m_id, *frame);
    }
    finish();
}

void ColumnDrag::finish() {
    if (m_over)
        return;
    // Set before the services are called, so a call back into this drag during the cleanup returns
    // at once and the hold is not released twice.
    m_over = true;
    m_timer.stop();
    if (m_services.dragHold)
        m_services.dragHold(false);
    m_lifted.reset();
    if (ColumnsContainerView* view = container())
        view->land();
    // m_window is a plain pointer, so the guarded m_windowWidget has to confirm that the window
    // still exists.
    if (m_window && m_windowWidget && m_services.userSizing)
        m_services.userSizing(m_window, false);
}

} // namespace brindlet
