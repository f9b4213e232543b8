/*
 * Follows the pointer from a pressed icon and, once it has gone far enough, previews and finally
 * places the tool. move() and release() both go through track(), which refreshes preview and label
 * and keeps the placement in m_last for the drop. Each way to end passes through finish(), which
 * sets the answer and takes back the hold, the label and the preview; after it, further calls do
 * nothing.
 */
#include "app/Columns/Drag/SidebarDrag.h"

#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/Drag/DragLabelWindow.h"

#include <QCoreApplication>
#include <cmath>

namespace brindlet {

// Keeps only a reference to the services, so their owner must outlive the drag. ColumnDragger
// declares its services before its drags and so destroys them later.
SidebarDrag::SidebarDrag(const ColumnDragServices& services, ColumnID id, const QPointF& start)
    : m_services(services), m_id(std::move(id)), m_start(start),
      m_label(std::make_unique<DragLabelWindow>()) {
    if (m_services.dragHold)
        m_services.dragHold(true);
}

// Destroyed halfway, the drag must still give back the hold and clear the preview.
SidebarDrag::~SidebarDrag() {
    if (!m_over)
        cancel();
}

QString SidebarDrag::noRoomText() {
    return QCoreApplication::translate("ColumnDragger", "No room here: drop it above or below a tool");
}

QString SidebarDrag::showHereText(const QString& title) {
    //: While dragging a tool, like Notes, over the panel
    return QCoreApplication::translate("ColumnDragger", "Show %1 here").arg(title);
}

void SidebarDrag::move(const QPointF& point) {
    if (m_over || !reachedStart(point))
        return;
    track(point);
}

void SidebarDrag::release(const QPointF& point) {
    if (m_over)
        return;
    if (!reachedStart(point)) {
        finish(false);
        return;
    }
    // Tracks the release point itself, as it may differ from the last move; the drop then goes
    // where the pointer is now.
    track(point);
    ColumnsContainerView* view = m_services.container ? m_services.container() : nullptr;
    if (m_last) {
        // A placement whose preview doesn't fit is not carried out, except for a swap, which goes
        // ahead regardless. Refused or not, the answer below is true.
        const bool refused = view && view->preview() && !m_services.previewFits() &&
                             m_last->kind != LayoutPlacement::Kind::swap;
        if (!refused && m_services.place)
            m_services.place(m_id, *m_last);
    }
    finish(true);
}

// Answers true even before the start distance is reached, so false comes only from a release near
// the press.
void SidebarDrag::cancel() {
    finish(true);
}

// Once reached, the start stays reached, even if the pointer comes back. A move by (3, 4) is
// exactly 5 and doesn't count yet; (4, 4), about 5.7, does.
bool SidebarDrag::reachedStart(const QPointF& point) {
    if (!m_started) {
        const QPointF moved = point - m_start;
        m_started = std::hypot(moved.x(), moved.y()) > startDistance;
    }
    return m_started;
}

void SidebarDrag::track(const QPointF& point) {
    ColumnsContainerView* view = m_services.container ? m_services.container() : nullptr;
    const std::optional<QPointF> local = m_services.containerPoint(point);
    if (!view || !local) {
        // Forgets the last placement, so that a release here places nothing.
        m_last.reset();
        if (view)
            view->showPreview(m_id, std::nullopt);
        m_label->show(std::nullopt, point);
        return;
    }
    const std::optional<LayoutPlacement> placement = view->placement(*local, m_id);
    // The preview is handed over before previewFits() is asked for the label's text.
    view->showPreview(m_id, placement);
    std::optional<QString> text;
    if (placement)
        text = m_services.previewFits()
                   ? showHereText(m_services.columnTitle ? m_services.columnTitle(m_id) : m_id.rawValue)
                   : noRoomText();
    m_label->show(text, point);
    m_last = placement;
}

void SidebarDrag::finish(bool answer) {
    // The first ending wins: a later cancel() can't change the answer or release the hold twice.
    if (m_over)
        return;
    m_over = true;
    m_answer = answer;
    if (m_services.dragHold)
        m_services.dragHold(false);
    m_label->hide();
    if (ColumnsContainerView* view = m_services.container ? m_services.container() : nullptr)
        view->showPreview(m_id, std::nullopt);
}

} // namespace brindlet
