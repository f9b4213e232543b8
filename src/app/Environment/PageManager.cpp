/*
 * Each call here appends one line to the application's trace, so the start order and the panel's
 * showing and hiding can be read back from it.
 */
#include "app/Environment/PageManager.h"

#include "app/AppController.h"

namespace brindlet {

PageManager::PageManager(AppController& app) : m_app(app) {
    m_app.trace().note(QStringLiteral("pages.make"));
}

void PageManager::start() {
    m_app.trace().note(QStringLiteral("pages.start"));
}

void PageManager::panelVisibilityChanged(bool visible) {
    m_app.trace().note(visible ? QStringLiteral("pages.visible") : QStringLiteral("pages.hidden"));
}

void PageManager::screensChanged() {
    m_app.trace().note(QStringLiteral("pages.screensChanged"));
}

} // namespace brindlet
