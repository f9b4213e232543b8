/*
 * Stands in for the clipboard column's content and traces its making and refreshes. Forgetting
 * deleted clips is passed to the shared service, which writes the trace note for it.
 */
#include "app/Environment/ClipboardController.h"

#include "app/AppController.h"
#include "app/Environment/ClipboardService.h"

namespace brindlet {

ClipboardController::ClipboardController(AppController& app, ClipboardService& service)
    : StandInContent(app, ColumnID::clipboard), m_service(service) {
    app.trace().note(QStringLiteral("clipboardColumn.make"));
}

void ClipboardController::forgetDeleted() {
    m_service.forgetDeleted();
}

void ClipboardController::refresh() {
    app().trace().note(QStringLiteral("clipboardColumn.refresh"));
}

} // namespace brindlet
