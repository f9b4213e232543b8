/*
 * Owns the parts that page views need and passes each call on: make() goes to the view factory,
 * the removals and the list of stores go to WebStores. The parts are built in the order of their
 * declaration, which matters because the popups take a pointer to the stores and the factory
 * refers to the three before it.
 */
#include "web/Pages/EngineWebPages.h"

#include "app/Web/PageView.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PagePopups.h"
#include "web/Pages/TestPageScheme.h"
#include "web/Web/WebStores.h"

namespace brindlet {

// Without testPages the scheme stays null, and the factory then installs no handler for it.
EngineWebPages::EngineWebPages(const QString& dataFolder, const QString& cacheBase, Clock& clock,
                               const TestPages* testPages, const Displays* displays,
                               std::shared_ptr<WindowManager> windowManager)
    : m_testPages(testPages ? std::make_unique<TestPageScheme>(*testPages) : nullptr),
      m_stores(std::make_unique<WebStores>(dataFolder, cacheBase)),
      m_popups(std::make_unique<PagePopups>(displays, clock, m_stores.get(), std::move(windowManager))),
      m_views(std::make_unique<EnginePageViews>(*m_stores, clock, m_testPages.get(), m_popups.get())) {}

// Defaulted here because the header only forward-declares the owned types, and unique_ptr needs
// them complete to delete them.
EngineWebPages::~EngineWebPages() = default;

std::unique_ptr<PageView> EngineWebPages::make(const QString& pageID, const std::optional<QUuid>& store) {
    return m_views->make(pageID, store);
}

void EngineWebPages::removeAll(const std::optional<QUuid>& store, std::function<void()> done) {
    m_stores->removeAll(store, std::move(done));
}

void EngineWebPages::removeSite(const std::optional<QUuid>& store, const QString& site,
                                const QList<QUrl>& origins, std::function<void()> done) {
    m_stores->removeSite(store, site, origins, std::move(done));
}

QList<QUuid> EngineWebPages::storeIDs() const {
    return m_stores->storeIDs();
}

bool EngineWebPages::removeStore(const QUuid& store) {
    return m_stores->removeStore(store);
}

void EngineWebPages::whenRemovalsWait(std::function<void(const QString& reason)> tell) {
    m_stores->whenRemovalsWait(std::move(tell));
}

} // namespace brindlet
