#include "app/Clipboard/ClipboardController.h"

#include "app/Clipboard/ClipboardService.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Environment/ServiceTrace.h"

namespace brindlet {

ClipboardController::ClipboardController(ServiceTrace& trace, ClipboardService& service)
    : StandInContent(trace, ColumnID::clipboard, ColumnInfo::of(ColumnID::clipboard).title),
      m_service(service) {
    trace.note(QStringLiteral("clipboardColumn.make"));
}

void ClipboardController::forgetDeleted() {
    m_service.forgetDeleted();
}

void ClipboardController::refresh() {
    trace().note(QStringLiteral("clipboardColumn.refresh"));
}

} // namespace brindlet
