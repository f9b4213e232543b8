/*
 * Notes its making, fade changes and screen changes in the application's trace, through a
 * reference that must stay valid throughout.
 */
#include "Environment/FloatingController.h"

#include "AppController.h"

namespace brindlet {

FloatingController::FloatingController(AppController& app) : m_app(app) {
    m_app.trace().note(QStringLiteral("floating.make"));
}

void FloatingController::fadeChanged() {
    m_app.trace().note(QStringLiteral("floating.fadeChanged"));
}

void FloatingController::screensChanged() {
    m_app.trace().note(QStringLiteral("floating.screensChanged"));
}

} // namespace brindlet
