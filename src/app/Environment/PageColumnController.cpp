/*
 * Stands in for one page column and traces its making and refreshes. The column ID carries the
 * shared prefix, while the trace notes use the bare page column ID.
 */
#include "app/Environment/PageColumnController.h"

#include "app/AppController.h"
#include "core/Pages/PageColumn.h"

namespace brindlet {

PageColumnController::PageColumnController(AppController& app, const QString& pageColumnID)
    : StandInContent(app, ColumnID(PageColumn::columnPrefix + pageColumnID)), m_pageColumnID(pageColumnID) {
    app.trace().note(QStringLiteral("pageColumn.make ") + pageColumnID);
}

void PageColumnController::refresh() {
    app().trace().note(QStringLiteral("pageColumn.refresh ") + m_pageColumnID);
}

} // namespace brindlet
