#include "app/Pages/PageColumnController.h"

#include "app/Environment/ServiceTrace.h"
#include "core/Pages/PageColumn.h"

namespace brindlet {

PageColumnController::PageColumnController(ServiceTrace& trace, const QString& pageColumnID,
                                           const QString& title)
    : StandInContent(trace, ColumnID(PageColumn::columnPrefix + pageColumnID), title),
      m_pageColumnID(pageColumnID) {
    trace.note(QStringLiteral("pageColumn.make ") + pageColumnID);
}

void PageColumnController::refresh() {
    trace().note(QStringLiteral("pageColumn.refresh ") + m_pageColumnID);
}

} // namespace brindlet
