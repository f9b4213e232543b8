/*
 * Answers the geometric questions of a column drag, tolerating absent functions: where a global
 * point lies in the container, whether the previewed tree fits, and what Qt points are on screen.
 */
#include "app/Columns/Drag/ColumnDragServices.h"

#include "app/Columns/ColumnsContainerView.h"

namespace brindlet {

std::optional<QPointF> ColumnDragServices::containerPoint(const QPointF& global) const {
    ColumnsContainerView* view = container ? container() : nullptr;
    if (!view || (panelClosed && panelClosed()))
        return std::nullopt;
    if (!QRectF(view->window()->geometry()).contains(global))
        return std::nullopt;
    const QPointF local = view->mapFromGlobal(global);
    if (!QRectF(view->rect()).contains(local))
        return std::nullopt;
    return local;
}

bool ColumnDragServices::previewFits() const {
    ColumnsContainerView* view = container ? container() : nullptr;
    if (!view || !view->preview())
        return true;
    const QSizeF need = view->preview()->tree.minimumSize(view->sizes());
    // The slack absorbs rounding: a need of 600.4 fits a width of 600, 600.6 does not.
    return need.width() <= view->width() + 0.5 && need.height() <= view->height() + 0.5;
}

QPointF ColumnDragServices::toScreen(const QPointF& global) const {
    // Without a converter the point passes through unchanged.
    return coordinates ? coordinates().fromQt(global) : global;
}

QRectF ColumnDragServices::toScreen(const QRectF& global) const {
    return coordinates ? coordinates().fromQt(global) : global;
}

} // namespace brindlet
