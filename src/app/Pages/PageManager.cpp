#include "app/Pages/PageManager.h"

#include "app/Environment/ServiceTrace.h"

namespace brindlet {

PageManager::PageManager(ServiceTrace& trace) : m_trace(trace) {
    m_trace.note(QStringLiteral("pages.make"));
}

void PageManager::start() {
    m_trace.note(QStringLiteral("pages.start"));
}

void PageManager::panelVisibilityChanged(bool visible) {
    m_trace.note(visible ? QStringLiteral("pages.visible") : QStringLiteral("pages.hidden"));
}

void PageManager::screensChanged() {
    m_trace.note(QStringLiteral("pages.screensChanged"));
}

} // namespace brindlet
