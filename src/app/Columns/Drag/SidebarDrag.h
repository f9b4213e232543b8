#pragma once

#include "app/Columns/Drag/ColumnDragServices.h"
#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutPlacement.h"

#include <QPointF>
#include <memory>
#include <optional>

namespace brindlet {

class DragLabelWindow;

// One drag of a tool from its sidebar icon into the panel: previews where it would land, with a
// label that says so, and places it at the drop. Fed by the column dragger's event filter. The
// answer says whether a drag took place (false: released within 5 points of the press).
class SidebarDrag {
public:
    static constexpr double startDistance = 5;

    SidebarDrag(const ColumnDragServices& services, ColumnID id, const QPointF& start);
    ~SidebarDrag();
    SidebarDrag(const SidebarDrag&) = delete;
    SidebarDrag& operator=(const SidebarDrag&) = delete;

    // Points in Qt's global coordinates.
    void move(const QPointF& point);
    void release(const QPointF& point);
    void cancel();

    bool isOver() const { return m_over; }
    bool answer() const { return m_answer; }
    DragLabelWindow* label() const { return m_label.get(); }

    static QString noRoomText();
    static QString showHereText(const QString& title);

private:
    bool reachedStart(const QPointF& point);
    void track(const QPointF& point);
    void finish(bool answer);

    const ColumnDragServices& m_services;
    const ColumnID m_id;
    const QPointF m_start;
    bool m_started = false;
    bool m_over = false;
    bool m_answer = false;
    std::optional<LayoutPlacement> m_last;
    std::unique_ptr<DragLabelWindow> m_label;
};

} // namespace brindlet
